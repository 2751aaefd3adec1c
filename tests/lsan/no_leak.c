/* Gives back all it is given: the reproducer script must fail on it and name the entry to remove. */
int main(void)
{
    return 0;
}

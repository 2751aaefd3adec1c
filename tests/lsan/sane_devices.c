/* SANE and its backends keep the device lists and configuration strings they read at set-up
   after sane_exit(). */
#include <sane/sane.h>

int main(void)
{
    SANE_Int version = 0;
    if (sane_init(&version, 0) != SANE_STATUS_GOOD)
        return 2;
    const SANE_Device** devices = 0;
    sane_get_devices(&devices, SANE_TRUE);
    sane_exit();
    return 0;
}

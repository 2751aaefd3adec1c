#version 150
// The brush colour at the flow given in a_color's alpha, premultiplied.
uniform vec4 a_color;
out vec4 fragColor;

void main()
{
    fragColor = vec4(a_color.rgb * a_color.a, a_color.a);
}

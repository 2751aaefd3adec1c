#version 150
// A dab drawn as a plain square of side a_pointSize around a_center, in canvas pixels with the
// origin at the top left.
in vec4 a_position;
uniform vec2 a_center;
uniform float a_pointSize;
uniform vec2 u_viewSize;

void main()
{
    vec2 p = a_center + a_position.xy * (a_pointSize * 0.5);
    gl_Position = vec4(p.x / u_viewSize.x * 2.0 - 1.0, 1.0 - p.y / u_viewSize.y * 2.0, 0.0, 1.0);
}

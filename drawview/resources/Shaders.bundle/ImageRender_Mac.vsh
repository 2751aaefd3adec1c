#version 150
// A quad at a_center whose corner offsets (a_position) are mirrored by a_flip and turned by
// a_radian, in canvas pixels with the origin at the top left. v_bgCoord reads the background
// copy of the canvas at the pixel being written.
in vec4 a_position;
in vec2 a_texCoord;
uniform vec2 a_center;
uniform vec2 a_flip;
uniform float a_radian;
uniform vec2 u_viewSize;
uniform vec2 u_bgTextureSize;
out vec2 v_lineCoord;
out vec2 v_bgCoord;

void main()
{
    vec2 corner = a_position.xy * a_flip;
    float c = cos(a_radian);
    float s = sin(a_radian);
    vec2 p = a_center + vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    gl_Position = vec4(p.x / u_viewSize.x * 2.0 - 1.0, 1.0 - p.y / u_viewSize.y * 2.0, 0.0, 1.0);
    v_lineCoord = a_texCoord;
    v_bgCoord = vec2(p.x, u_viewSize.y - p.y) / u_bgTextureSize;
}

#version 150
// One dab: the unit square scaled to a_pointSize across and a_pointSize * u_roundness along,
// mirrored by a_flip, turned by a_radian and moved to a_center (canvas pixels, top-left origin).
in vec4 a_position;
in vec2 a_texCoord;
uniform vec2 a_center;
uniform float a_pointSize;
uniform vec2 a_flip;
uniform float a_radian;
uniform vec2 u_viewSize;
uniform float u_roundness;
uniform vec4 u_maskBaseCoord;
uniform vec2 u_maskSize;
out vec2 v_texCoord;
out vec2 v_maskCoord;

void main()
{
    vec2 corner = a_position.xy * vec2(a_pointSize, a_pointSize * u_roundness) * a_flip;
    float c = cos(a_radian);
    float s = sin(a_radian);
    vec2 p = a_center + vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    gl_Position = vec4(p.x / u_viewSize.x * 2.0 - 1.0, 1.0 - p.y / u_viewSize.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    // The mask repeats over the canvas at its own size, whatever the dab does.
    vec2 m = fract(p / max(u_maskSize, vec2(1.0)));
    v_maskCoord = u_maskBaseCoord.xy + m * u_maskBaseCoord.zw;
}

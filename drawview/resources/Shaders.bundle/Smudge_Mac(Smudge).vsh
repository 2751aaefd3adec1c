#version 150
// A smudge dab, placed and shaped as a line dab; a_bgCoord addresses the area under the
// previous point of the stroke in the layer being smudged.
in vec4 a_position;
in vec2 a_texCoord;
in vec2 a_bgCoord;
uniform vec2 a_center;
uniform float a_pointSize;
uniform vec2 a_flip;
uniform float a_radian;
uniform vec2 u_viewSize;
uniform float u_roundness;
out vec2 v_texCoord;
out vec2 v_bgCoord;

void main()
{
    vec2 corner = a_position.xy * vec2(a_pointSize, a_pointSize * u_roundness) * a_flip;
    float c = cos(a_radian);
    float s = sin(a_radian);
    vec2 p = a_center + vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    gl_Position = vec4(p.x / u_viewSize.x * 2.0 - 1.0, 1.0 - p.y / u_viewSize.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_bgCoord = a_bgCoord;
}

#version 150
// A quad at a_center offset by its corners, copying the texture under it.
in vec4 a_position;
in vec2 a_texCoord;
uniform vec2 a_center;
uniform vec2 u_viewSize;
out vec2 v_texCoord;

void main()
{
    vec2 p = a_center + a_position.xy;
    gl_Position = vec4(p.x / u_viewSize.x * 2.0 - 1.0, 1.0 - p.y / u_viewSize.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
}

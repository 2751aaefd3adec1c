#version 150
in vec2 v_texCoord;
uniform sampler2D u_brushTexture;
out vec4 fragColor;

void main()
{
    fragColor = texture(u_brushTexture, v_texCoord);
}

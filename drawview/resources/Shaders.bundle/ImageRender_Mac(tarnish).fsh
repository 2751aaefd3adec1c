#version 150
in vec2 v_lineCoord;
in vec2 v_bgCoord;
uniform float u_opacity;
uniform sampler2D u_bgTexture;
uniform sampler2D u_lineTexture;
uniform sampler2D u_subLineTexture;
uniform sampler2D u_maskTexture;
uniform _Bool u_useSubLine;
out vec4 fragColor;

// The darker of each colour channel.
void main()
{
    vec4 bg = texture(u_bgTexture, v_bgCoord);
    vec4 line = texture(u_lineTexture, v_lineCoord);
    vec4 sub = texture(u_subLineTexture, v_lineCoord);
    vec4 L = line;
    if (u_useSubLine)
        L *= sub.a;
    L *= u_opacity;
    if (line.a < 0.001 || (u_useSubLine && sub.a < 0.001) || L.a < 0.0001)
        discard;
    float sL = 1.0 - L.a;
    float sB = 1.0 - bg.a;
    float ra = bg.a * sL + L.a;
    fragColor = vec4(min(vec3(sB) + bg.rgb, vec3(sL) + L.rgb) - vec3(1.0 - ra), ra);
}

#version 150
// The brush carries the colour it picked up under the previous point (load: how much of that
// colour, against the brush colour, it holds) and lays it down by the tip's coverage, the flow
// and the mix quantity, which ramps in over the first points; moisture thins what it lays.
in vec2 v_texCoord;
in vec2 v_bgCoord;
uniform sampler2D u_brushTexture;
uniform sampler2D u_bgTexture;
uniform vec4 a_color;
uniform float u_flow;
uniform float u_moistQuantity;
uniform float u_loadQuantity;
uniform float u_mixQuantity;
out vec4 fragColor;

void main()
{
    float coverage = texture(u_brushTexture, v_texCoord).a * u_flow;
    vec4 picked = texture(u_bgTexture, v_bgCoord);
    vec4 paint = mix(vec4(a_color.rgb, 1.0), picked, u_loadQuantity);
    // The tip's soft edge lays little; its body lays the whole load, so colour carries on
    // from dab to dab instead of fading within a few of them.
    float strength = min(1.0, coverage * 2.0) * u_mixQuantity * (1.0 - 0.5 * u_moistQuantity);
    fragColor = paint * strength;
}

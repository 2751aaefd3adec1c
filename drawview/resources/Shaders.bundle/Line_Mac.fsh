#version 150
// The brush tip's alpha carries the dab's coverage; the colour is the dab's, weighted by the
// flow and, with a mask, by the mask's alpha. Output is premultiplied.
in vec2 v_texCoord;
in vec2 v_maskCoord;
uniform sampler2D u_brushTexture;
uniform sampler2D u_maskTexture;
uniform vec4 a_color;
uniform float u_flow;
uniform int u_colorful;
uniform float u_hueTingle;
uniform float u_saturationTingle;
uniform float u_brightnessTingle;
uniform float u_rand;
uniform int u_useMask;
out vec4 fragColor;

vec3 rgbToHsv(vec3 c)
{
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsvToRgb(vec3 c)
{
    vec4 k = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + k.xyz) * 6.0 - k.www);
    return c.z * mix(k.xxx, clamp(p - k.xxx, 0.0, 1.0), c.y);
}

void main()
{
    float coverage = texture(u_brushTexture, v_texCoord).a * u_flow;
    if (u_useMask == 1)
        coverage *= texture(u_maskTexture, v_maskCoord).a;
    vec3 color = a_color.rgb;
    if (u_colorful == 1) {
        // Each dab moves the colour by its own random value within the three jitter amounts.
        vec3 hsv = rgbToHsv(color);
        float r = u_rand * 2.0 - 1.0;
        hsv.x = fract(hsv.x + r * u_hueTingle);
        hsv.y = clamp(hsv.y + r * u_saturationTingle, 0.0, 1.0);
        hsv.z = clamp(hsv.z + r * u_brightnessTingle, 0.0, 1.0);
        color = hsvToRgb(hsv);
    }
    fragColor = vec4(color * coverage, coverage);
}

@prism(type='fragment', name='Korvane combiner for Vulkan', version='1.0.0', description='Both stages of a combiner program; VERTEX_SHADER picks the stage', author='Korvane')

@if(VERTEX_SHADER)
#version 450
layout(location = 0) in vec4 aVtxPos;
@for(i in 0..2)
@if(o_textures[i])
layout(location = @{loc_tex[i]}) in vec2 aTexCoord@{i};
layout(location = @{loc_tex[i]}) out vec2 vTexCoord@{i};
@if(o_clamp[i][0])
layout(location = @{loc_clamp[i][0]}) in float aTexClampS@{i};
layout(location = @{loc_clamp[i][0]}) out float vTexClampS@{i};
@end
@if(o_clamp[i][1])
layout(location = @{loc_clamp[i][1]}) in float aTexClampT@{i};
layout(location = @{loc_clamp[i][1]}) out float vTexClampT@{i};
@end
@end
@end
@if(o_fog)
layout(location = 7) in vec4 aFog;
layout(location = 7) out vec4 vFogW;
@end
@if(o_grayscale)
layout(location = 8) in vec4 aGrayscaleColor;
layout(location = 8) out vec4 vGrayscaleColor;
@end
@for(i in 1..(o_inputs + 1))
@if(o_alpha)
layout(location = @{8 + i}) in vec4 aInput@{i};
layout(location = @{8 + i}) out vec4 vInputW@{i};
@else
layout(location = @{8 + i}) in vec3 aInput@{i};
layout(location = @{8 + i}) out vec3 vInputW@{i};
@end
@end
layout(location = 0) out float vShadeW;

void main() {
    gl_Position = aVtxPos;
@for(i in 0..2)
@if(o_textures[i])
    vTexCoord@{i} = aTexCoord@{i};
@if(o_clamp[i][0])
    vTexClampS@{i} = aTexClampS@{i};
@end
@if(o_clamp[i][1])
    vTexClampT@{i} = aTexClampT@{i};
@end
@end
@end
@if(o_fog)
    vFogW = aFog * aVtxPos.w;
@end
@if(o_grayscale)
    vGrayscaleColor = aGrayscaleColor;
@end
    // Shading is interpolated linearly in screen space, as the console's rasteriser does; the
    // fragment stage divides by vShadeW again.
@for(i in 1..(o_inputs + 1))
    vInputW@{i} = aInput@{i} * aVtxPos.w;
@end
    vShadeW = aVtxPos.w;
}
@else
#version 450
@if(dual_out)
layout(location = 0, index = 0) out vec4 vOutColor;
layout(location = 0, index = 1) out vec4 vOutColor1;
@end
@if(single_out)
layout(location = 0) out vec4 vOutColor;
@end
@for(i in 0..2)
@if(o_textures[i])
layout(location = @{loc_tex[i]}) in vec2 vTexCoord@{i};
@if(o_clamp[i][0])
layout(location = @{loc_clamp[i][0]}) in float vTexClampS@{i};
@end
@if(o_clamp[i][1])
layout(location = @{loc_clamp[i][1]}) in float vTexClampT@{i};
@end
@end
@end
@if(o_fog)
layout(location = 7) in vec4 vFogW;
@end
@if(o_grayscale)
layout(location = 8) in vec4 vGrayscaleColor;
@end
@for(i in 1..(o_inputs + 1))
@if(o_alpha)
layout(location = @{8 + i}) in vec4 vInputW@{i};
@else
layout(location = @{8 + i}) in vec3 vInputW@{i};
@end
@end
layout(location = 0) in float vShadeW;
@for(i in 0..2)
@if(o_textures[i])
layout(set = 0, binding = @{i}) uniform sampler2D uTex@{i};
@end
@end
@for(i in 0..2)
@if(o_masks[i])
layout(set = 0, binding = @{2 + i}) uniform sampler2D uTexMask@{i};
@end
@end
@for(i in 0..2)
@if(o_blend[i])
layout(set = 0, binding = @{4 + i}) uniform sampler2D uTexBlend@{i};
@end
@end
layout(push_constant) uniform PushConstants {
    int frame_count;
    float noise_scale;
    float prim_depth;
    int texture_filtering[2];
};

float random(in vec3 value) {
    float r = dot(sin(value), vec3(12.9898, 78.233, 37.719));
    return fract(sin(r) * 143758.5453);
}

// Out-of-range intermediate values wrap around, as on the console.
float wrapValue(in float x, in float lo, in float hi) {
    return mod(x - lo, hi - lo) + lo;
}
vec3 wrapValue(in vec3 x, in float lo, in float hi) {
    return mod(x - vec3(lo), vec3(hi - lo)) + vec3(lo);
}
@if(srgb_mode)

vec4 fromLinear(in vec4 linearRGB) {
    vec3 higher = vec3(1.055) * pow(linearRGB.rgb, vec3(1.0 / 2.4)) - vec3(0.055);
    vec3 lower = linearRGB.rgb * vec3(12.92);
    return vec4(mix(higher, lower, vec3(lessThan(linearRGB.rgb, vec3(0.0031308)))), linearRGB.a);
}
@end
@if(o_textures[0] || o_textures[1])

vec4 filter3point(in sampler2D tex, in vec2 texCoord, in vec2 texSize) {
    vec2 offset = fract(texCoord * texSize - vec2(0.5));
    offset -= step(1.0, offset.x + offset.y);
    vec4 c0 = texture(tex, texCoord - offset / texSize);
    vec4 c1 = texture(tex, texCoord - vec2(offset.x - sign(offset.x), offset.y) / texSize);
    vec4 c2 = texture(tex, texCoord - vec2(offset.x, offset.y - sign(offset.y)) / texSize);
    return c0 + abs(offset.x) * (c1 - c0) + abs(offset.y) * (c2 - c0);
}

vec4 sampleTexture(in sampler2D tex, in vec2 texCoord, in vec2 texSize, in int filtering) {
@if(o_three_point_filtering)
    if (filtering == @{FILTER_THREE_POINT}) {
        return filter3point(tex, texCoord, texSize);
    }
@end
    return texture(tex, texCoord);
}
@end
@if(o_standard_blend_alpha_5bit)

const float kBayer[16] = float[16](0.0, 4.0, 1.0, 5.0, 4.0, 0.0, 5.0, 1.0, 3.0, 7.0, 2.0, 6.0, 7.0, 3.0, 6.0, 2.0);
const float kMagicSquare[16] = float[16](0.0, 6.0, 1.0, 7.0, 4.0, 2.0, 5.0, 3.0, 3.0, 5.0, 2.0, 4.0, 7.0, 1.0, 6.0, 0.0);

float bayerEntry(in vec2 pixel) {
    return kBayer[int(mod(pixel.y, 4.0)) * 4 + int(mod(pixel.x, 4.0))];
}
float magicEntry(in vec2 pixel) {
    return kMagicSquare[int(mod(pixel.y, 4.0)) * 4 + int(mod(pixel.x, 4.0))];
}
@end

void main() {
@for(i in 1..(o_inputs + 1))
@if(o_alpha)
    vec4 vInput@{i} = vInputW@{i} / vShadeW;
@else
    vec3 vInput@{i} = vInputW@{i} / vShadeW;
@end
@end
@if(o_fog)
    vec4 vFog = vFogW / vShadeW;
@end
@for(i in 0..2)
@if(o_textures[i])
    vec2 texSize@{i} = vec2(textureSize(uTex@{i}, 0));
    vec2 texCoord@{i} = vTexCoord@{i};
@{m = o_tex_coord_precision[i][0]}
@if(!(m == 0))
    {
        float qStep = exp2(float(1 - @{m - (8 * (m / 8))}));
        float qPhase = float(@{m / 8}) * 0.25;
        texCoord@{i}.s = (floor((texCoord@{i}.s * texSize@{i}.s - qPhase) / qStep) * qStep + qPhase) / texSize@{i}.s;
    }
@end
@{m = o_tex_coord_precision[i][1]}
@if(!(m == 0))
    {
        float qStep = exp2(float(1 - @{m - (8 * (m / 8))}));
        float qPhase = float(@{m / 8}) * 0.25;
        texCoord@{i}.t = (floor((texCoord@{i}.t * texSize@{i}.t - qPhase) / qStep) * qStep + qPhase) / texSize@{i}.t;
    }
@end
@if(o_clamp[i][0])
    texCoord@{i}.s = clamp(texCoord@{i}.s, 0.5 / texSize@{i}.s, vTexClampS@{i});
@end
@if(o_clamp[i][1])
    texCoord@{i}.t = clamp(texCoord@{i}.t, 0.5 / texSize@{i}.t, vTexClampT@{i});
@end
    vec4 texVal@{i} = sampleTexture(uTex@{i}, texCoord@{i}, texSize@{i}, texture_filtering[@{i}]);
@if(o_masks[i])
    vec4 maskVal@{i} = sampleTexture(uTexMask@{i}, texCoord@{i}, vec2(textureSize(uTexMask@{i}, 0)), texture_filtering[@{i}]);
@if(o_blend[i])
    vec4 blendVal@{i} = sampleTexture(uTexBlend@{i}, texCoord@{i}, texSize@{i}, texture_filtering[@{i}]);
@else
    vec4 blendVal@{i} = vec4(0.0);
@end
    texVal@{i} = mix(texVal@{i}, blendVal@{i}, maskVal@{i}.a);
@end
@end
@end

    // Four channels even without alpha output, so that a combined-alpha operand always compiles.
    vec4 texel = vec4(0.0);
@if(o_alpha && (o_color_alpha_same[0] == 0))
    texel = vec4(@{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], 0, 0, 1, 1)}, @{append_formula(o_c[0], o_do_single[0][1], o_do_multiply[0][1], o_do_mix[0][1], 1, 1, 1, 1)});
@elseif(o_alpha)
    texel = @{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], 1, 0, 1, 1)};
@else
    texel.rgb = @{append_formula(o_c[0], o_do_single[0][0], o_do_multiply[0][0], o_do_mix[0][0], 0, 0, 0, 1)};
@end
@if(o_2cyc)
@if(o_c[1][0][2] == SHADER_COMBINED)
    texel.rgb = wrapValue(texel.rgb, -1.01, 1.01);
@else
    texel.rgb = wrapValue(texel.rgb, -0.51, 1.51);
@end
@if(o_alpha)
@if(o_c[1][1][2] == SHADER_COMBINED)
    texel.a = wrapValue(texel.a, -1.01, 1.01);
@else
    texel.a = wrapValue(texel.a, -0.51, 1.51);
@end
@end
@if(o_alpha && (o_color_alpha_same[1] == 0))
    texel = vec4(@{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], 0, 0, 1, 0)}, @{append_formula(o_c[1], o_do_single[1][1], o_do_multiply[1][1], o_do_mix[1][1], 1, 1, 1, 0)});
@elseif(o_alpha)
    texel = @{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], 1, 0, 1, 0)};
@else
    texel.rgb = @{append_formula(o_c[1], o_do_single[1][0], o_do_multiply[1][0], o_do_mix[1][0], 0, 0, 0, 0)};
@end
@end

@if(o_alpha && o_texture_edge)
    if (texel.a > 0.19) {
        texel.a = 1.0;
    } else {
        discard;
    }
@end
    texel.rgb = clamp(wrapValue(texel.rgb, -0.51, 1.51), 0.0, 1.0);
@if(o_alpha)
    texel.a = clamp(wrapValue(texel.a, -0.51, 1.51), 0.0, 1.0);
@end
@if(o_fog)
    texel.rgb = mix(texel.rgb, vFog.rgb, vFog.a);
@end
@if(o_grayscale)
    float intensity = (texel.r + texel.g + texel.b) / 3.0;
    texel.rgb = mix(texel.rgb, vGrayscaleColor.rgb * intensity, vGrayscaleColor.a);
@end
@if(o_alpha && o_noise)
    texel.a *= round(clamp(random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) + texel.a - 0.5, 0.0, 1.0));
@end
@if(o_alpha)
@if(o_alpha_threshold)
    if (texel.a < 8.0 / 256.0) {
        discard;
    }
@end
@if(o_invisible)
    texel.a = 0.0;
@end
@if(o_blend_alpha_twice)
    {
        float a8 = floor(texel.a * 255.0 + 0.5);
        float w = floor(a8 / 8.0) / 32.0;
        texel.a = w * (a8 >= 255.0 ? 1.0 : w);
    }
@end
@if(o_standard_blend_alpha_5bit)
    {
        // Vulkan counts rows from the top already.
        vec2 ditherPixel = floor(gl_FragCoord.xy * noise_scale);
        float dither = 0.0;
@if(o_standard_alpha_dither_noise)
        dither = floor(random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) * 8.0);
@elseif(o_standard_alpha_dither_pattern)
@if(o_standard_alpha_dither_bayer)
        dither = bayerEntry(ditherPixel);
@else
        dither = magicEntry(ditherPixel);
@end
@if(o_standard_alpha_dither_invert)
        dither = 7.0 - dither;
@end
@end
        float f = min(floor(texel.a * 255.0 + 0.5) + dither, 255.0);
        texel.a = f >= 255.0 ? 1.0 : floor(f / 8.0) / 32.0;
    }
@end
@end
@if(dual_out)
    // The colour blends by the second output's alpha; the stored alpha is a coverage bit.
@if(o_invisible)
    vec4 outColor = vec4(texel.rgb, 0.0);
@else
    vec4 outColor = vec4(texel.rgb, 1.0);
@end
@elseif(o_alpha)
    vec4 outColor = texel;
@else
    vec4 outColor = vec4(texel.rgb, 1.0);
@end
@if(srgb_mode)
    outColor = fromLinear(outColor);
@end
    vOutColor = outColor;
@if(dual_out)
    vOutColor1 = vec4(0.0, 0.0, 0.0, texel.a);
@end
@if(o_prim_depth)
    gl_FragDepth = prim_depth;
@end
}
@end

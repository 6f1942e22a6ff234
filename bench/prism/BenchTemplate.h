#pragma once

// A two-stage shader template of the size and shape the renderer's templates have: feature
// switches, loops over the textures and combiner cycles, inline arithmetic and native calls.
inline constexpr const char* kBenchTemplate =
    R"TEMPLATE(@prism(type='fragment', name='bench', version='1.0.0', description='Benchmark template', author='korvane')

@if(VERTEX_SHADER)
    @{GLSL_VERSION}
    @if(opengles)
        precision mediump float;
    @end
    @{attr} vec4 aVtxPos;
    @{update_floats(4)}
    @for(i in 0..2)
        @if(o_textures[i])
            @{attr} vec2 aTexCoord@{i};
            @{out} vec2 vTexCoord@{i};
            @{update_floats(2)}
            @for(j in 0..2)
                @if(o_clamp[i][j])
                    @if(j == 0)
                        @{attr} float aTexClampS@{i};
                        @{out} float vTexClampS@{i};
                    @else
                        @{attr} float aTexClampT@{i};
                        @{out} float vTexClampT@{i};
                    @end
                    @{update_floats(1)}
                @end
            @end
        @end
    @end
    @if(o_fog)
        @{attr} vec4 aFog;
        @{out} vec4 vFog;
        @{update_floats(4)}
    @end
    @if(o_grayscale)
        @{attr} vec4 aGrayscaleColor;
        @{out} vec4 vGrayscaleColor;
        @{update_floats(4)}
    @end
    @for(i in 0..o_inputs)
        @if(o_alpha)
            @{attr} vec4 aInput@{i + 1};
            @{out} vec4 vInput@{i + 1};
            @{update_floats(4)}
        @else
            @{attr} vec3 aInput@{i + 1};
            @{out} vec3 vInput@{i + 1};
            @{update_floats(3)}
        @end
    @end
    void main() {
        @for(i in 0..2)
            @if(o_textures[i])
                vTexCoord@{i} = aTexCoord@{i};
                @if(o_clamp[i][0]) vTexClampS@{i} = aTexClampS@{i};
                @if(o_clamp[i][1]) vTexClampT@{i} = aTexClampT@{i};
            @end
        @end
        @if(o_fog) vFog = aFog;
        @if(o_grayscale) vGrayscaleColor = aGrayscaleColor;
        @for(i in 0..o_inputs)
            vInput@{i + 1} = aInput@{i + 1};
        @end
        gl_Position = aVtxPos;
        @if(opengles)
            gl_Position.z *= 0.3;
        @end
    }
@else
    @{GLSL_VERSION}
    @if(opengles)
        precision mediump float;
    @end
    @for(i in 0..2)
        @if(o_textures[i])
            varying vec2 vTexCoord@{i};
            @if(o_clamp[i][0]) varying float vTexClampS@{i};
            @if(o_clamp[i][1]) varying float vTexClampT@{i};
        @end
    @end
    @if(o_fog) varying vec4 vFog;
    @if(o_grayscale) varying vec4 vGrayscaleColor;
    @for(i in 0..o_inputs)
        @if(o_alpha)
            varying vec4 vInput@{i + 1};
        @else
            varying vec3 vInput@{i + 1};
        @end
    @end
    @if(o_textures[0]) uniform sampler2D uTex0;
    @if(o_textures[1]) uniform sampler2D uTex1;
    @if(o_masks[0]) uniform sampler2D uTexMask0;
    @if(o_masks[1]) uniform sampler2D uTexMask1;
    @if(o_blend[0]) uniform sampler2D uTexBlend0;
    @if(o_blend[1]) uniform sampler2D uTexBlend1;
    uniform int frame_count;
    uniform float noise_scale;
    uniform float framebuffer_height;
    uniform int texture_width[2];
    uniform int texture_height[2];
    uniform int texture_filtering[2];

    float random(in vec3 value) {
        float random = dot(sin(value), vec3(12.9898, 78.233, 37.719));
        return fract(sin(random) * 143758.5453);
    }

    vec4 fromLinear(vec4 linearRGB) {
        bvec3 cutoff = lessThan(linearRGB.rgb, vec3(0.0031308));
        vec3 higher = vec3(1.055) * pow(linearRGB.rgb, vec3(1.0 / 2.4)) - vec3(0.055);
        vec3 lower = linearRGB.rgb * vec3(12.92);
        return vec4(mix(higher, lower, cutoff), linearRGB.a);
    }

    @if(o_three_point_filtering)
        vec4 filter3point(in sampler2D tex, in vec2 texCoord, in vec2 texSize) {
            vec2 offset = fract(texCoord * texSize - vec2(0.5));
            offset -= step(1.0, offset.x + offset.y);
            vec4 c0 = texture2D(tex, texCoord - offset / texSize);
            vec4 c1 = texture2D(tex, texCoord - vec2(offset.x - sign(offset.x), offset.y) / texSize);
            vec4 c2 = texture2D(tex, texCoord - vec2(offset.x, offset.y - sign(offset.y)) / texSize);
            return c0 + abs(offset.x) * (c1 - c0) + abs(offset.y) * (c2 - c0);
        }
        vec4 hookTexture2D(in int id, in sampler2D tex, in vec2 uv, in vec2 texSize) {
            if (texture_filtering[id] == @{FILTER_THREE_POINT}) {
                return filter3point(tex, uv, texSize);
            }
            return texture2D(tex, uv);
        }
    @else
        vec4 hookTexture2D(in int id, in sampler2D tex, in vec2 uv, in vec2 texSize) {
            return texture2D(tex, uv);
        }
    @end

    void main() {
        @for(i in 0..2)
            @if(o_textures[i])
                @{s = o_clamp[i][0]}
                @{t = o_clamp[i][1]}
                vec2 texSize@{i} = vec2(texture_width[@{i}], texture_height[@{i}]);
                vec2 vTexCoordAdj@{i} = vTexCoord@{i};
                @for(j in 0..2)
                    @{m = o_tex_coord_precision[i][j]}
                    @if(!(m == 0))
                        {
                            float stepSize = @{1.0 / (1 + (m - (8 * (m / 8))))};
                            float phase = @{(m / 8) * 0.25};
                            float size = texSize@{i}.@{if j == 0 then "x" else "y"};
                            float c = vTexCoordAdj@{i}.@{if j == 0 then "x" else "y"} * size - phase;
                            vTexCoordAdj@{i}.@{if j == 0 then "x" else "y"} = (floor(c / stepSize) * stepSize + phase) / size;
                        }
                    @end
                @end
                @if(s && t)
                    vTexCoordAdj@{i} = clamp(vTexCoordAdj@{i}, 0.5 / texSize@{i}, vec2(vTexClampS@{i}, vTexClampT@{i}));
                @elseif(s)
                    vTexCoordAdj@{i} = vec2(clamp(vTexCoordAdj@{i}.x, 0.5 / texSize@{i}.x, vTexClampS@{i}), vTexCoordAdj@{i}.y);
                @elseif(t)
                    vTexCoordAdj@{i} = vec2(vTexCoordAdj@{i}.x, clamp(vTexCoordAdj@{i}.y, 0.5 / texSize@{i}.y, vTexClampT@{i}));
                @end
                vec4 texVal@{i} = hookTexture2D(@{i}, uTex@{i}, vTexCoordAdj@{i}, texSize@{i});
                @if(o_masks[i])
                    vec2 maskSize@{i} = vec2(textureSize(uTexMask@{i}, 0));
                    vec4 maskVal@{i} = hookTexture2D(@{i}, uTexMask@{i}, vTexCoordAdj@{i}, maskSize@{i});
                    @if(o_blend[i])
                        vec4 blendVal@{i} = hookTexture2D(@{i}, uTexBlend@{i}, vTexCoordAdj@{i}, texSize@{i});
                    @else
                        vec4 blendVal@{i} = vec4(0, 0, 0, 0);
                    @end
                    texVal@{i} = mix(texVal@{i}, blendVal@{i}, maskVal@{i}.a);
                @end
            @end
        @end

        @if(o_alpha)
            vec4 texel;
        @else
            vec3 texel;
        @end

        @if(o_2cyc)
            @{f_range = 2}
        @else
            @{f_range = 1}
        @end

        @for(c in 0..f_range)
            @if(c == 1)
                @if(o_alpha)
                    @if(o_c[c][1][2] == SHADER_COMBINED)
                        texel.a = WRAP(texel.a, -1.01, 1.01);
                    @else
                        texel.a = WRAP(texel.a, -0.51, 1.51);
                    @end
                @end
                @if(o_c[c][0][2] == SHADER_COMBINED)
                    texel.rgb = WRAP(texel.rgb, -1.01, 1.01);
                @else
                    texel.rgb = WRAP(texel.rgb, -0.51, 1.51);
                @end
            @end
            @if(!o_color_alpha_same[c] && o_alpha)
                texel = vec4(@{append_formula(o_c[c], o_do_single[c][0], o_do_multiply[c][0], o_do_mix[c][0], 0, 0, o_alpha, c == 0)},
                             @{append_formula(o_c[c], o_do_single[c][1], o_do_multiply[c][1], o_do_mix[c][1], 1, 1, o_alpha, c == 0)});
            @else
                texel = @{append_formula(o_c[c], o_do_single[c][0], o_do_multiply[c][0], o_do_mix[c][0], o_alpha, 0, o_alpha, c == 0)};
            @end
        @end

        @if(o_alpha)
            texel = WRAP(texel, -0.51, 1.51);
            texel = clamp(texel, 0.0, 1.0);
        @else
            texel.rgb = WRAP(texel.rgb, -0.51, 1.51);
            texel.rgb = clamp(texel.rgb, 0.0, 1.0);
        @end

        @if(o_fog)
            @if(o_alpha)
                texel = vec4(mix(texel.rgb, vFog.rgb, vFog.a), texel.a);
            @else
                texel = mix(texel, vFog.rgb, vFog.a);
            @end
        @end

        @if(o_texture_edge && o_alpha)
            if (texel.a > 0.19) texel.a = 1.0; else discard;
        @end

        @if(o_noise)
            texel.a *= floor(clamp(random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) + texel.a, 0.0, 1.0));
        @end

        @if(o_grayscale)
            float intensity = (texel.r + texel.g + texel.b) / 3.0;
            vec3 new_texel = vGrayscaleColor.rgb * intensity;
            texel.rgb = mix(texel.rgb, new_texel, vGrayscaleColor.a);
        @end

        @if(o_alpha)
            @if(o_alpha_threshold)
                if (texel.a < 8.0 / 256.0) discard;
            @end
            @if(o_invisible)
                texel.a = 0.0;
            @end
            @for(k in 0..4)
                @{weight = (k + 1) * 0.25}
                // dither stage @{k}: weight @{weight}
            @end
            gl_FragColor = texel;
        @else
            gl_FragColor = vec4(texel, 1.0);
        @end
        @if(srgb_mode)
            gl_FragColor = fromLinear(gl_FragColor);
        @end
    }
@end
)TEMPLATE";

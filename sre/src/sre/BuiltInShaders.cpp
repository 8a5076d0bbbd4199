// The engine's own GLSL texts (GLSL 3.30 core) and the getters of the standard shaders. A file of
// the same name in the working directory takes the place of a text (loadResourceText).
#include <memory>

#include "renderer_cache.h"
#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {

std::map<std::string, std::string> builtInResources = {
// ---- includes
{"global_uniforms_incl.glsl", R"(#if __VERSION__ > 100
layout(std140) uniform g_global_uniforms {
#endif
#if __VERSION__ > 100
    mat4 g_view;
    mat4 g_projection;
    vec4 g_viewport;
    vec4 g_cameraPos;
    vec4 g_ambientLight;
    vec4 g_lightColorRange[SI_LIGHTS];
    vec4 g_lightPosType[SI_LIGHTS];
};
#else
uniform mat4 g_view;
uniform mat4 g_projection;
uniform vec4 g_viewport;
uniform vec4 g_cameraPos;
uniform vec4 g_ambientLight;
uniform vec4 g_lightColorRange[SI_LIGHTS];
uniform vec4 g_lightPosType[SI_LIGHTS];
#endif
uniform mat4 g_model;
uniform mat3 g_model_it;
uniform mat3 g_model_view_it;)"},

{"sre_utils_incl.glsl", R"(vec4 toLinear(vec4 col) {
#ifndef SI_TEX_SAMPLER_SRGB
    return vec4(pow(col.rgb, vec3(2.2)), col.a);
#else
    return col;
#endif
}

vec4 toOutput(vec4 colorLinear) {
#ifndef SI_FRAMEBUFFER_SRGB
    return vec4(pow(colorLinear.rgb, vec3(1.0 / 2.2)), colorLinear.a);
#else
    return colorLinear;
#endif
}

vec4 toOutput(vec3 colorLinear, float alpha) {
#ifndef SI_FRAMEBUFFER_SRGB
    return vec4(pow(colorLinear, vec3(1.0 / 2.2)), alpha);
#else
    return vec4(colorLinear, alpha);
#endif
})"},

{"normalmap_incl.glsl", R"(#ifdef SI_VERTEX
mat3 computeTBN(mat3 model_it, vec3 normal, vec4 tangent) {
    vec3 wsNormal = normalize(model_it * normal);
    vec3 wsTangent = normalize(model_it * tangent.xyz);
    vec3 wsBitangent = cross(wsNormal, wsTangent) * tangent.w;
    return mat3(wsTangent, wsBitangent, wsNormal);
}
#endif
#ifdef SI_FRAGMENT
#ifdef S_NORMALMAP
uniform sampler2D normalTex;
uniform float normalScale;
#endif
// Reads vNormal, vWsPos and vUV (and vTBN) of the including fragment text.
vec3 getNormal() {
#ifdef S_NORMALMAP
    vec3 n = texture(normalTex, vUV).xyz * 2.0 - 1.0;
    n.xy *= normalScale;
#if defined(S_TANGENTS)
    vec3 N = normalize(vTBN * n);
#else
    vec3 posDx = dFdx(vWsPos);
    vec3 posDy = dFdy(vWsPos);
    vec3 texDx = dFdx(vec3(vUV, 0.0));
    vec3 texDy = dFdy(vec3(vUV, 0.0));
    vec3 t = (texDy.t * posDx - texDx.t * posDy) / (texDx.s * texDy.t - texDy.s * texDx.t);
    vec3 ng = normalize(vNormal);
    t = normalize(t - ng * dot(ng, t));
    vec3 b = normalize(cross(ng, t));
    vec3 N = normalize(mat3(t, b, ng) * n);
#endif
#else
    vec3 N = normalize(vNormal);
#endif
#ifdef S_TWO_SIDED
    if (!gl_FrontFacing) N = -N;
#endif
    return N;
}
#endif)"},

{"light_incl.glsl", R"(#ifdef S_SHADOW
#ifdef SI_FBO_DEPTH_ATTACHMENT
uniform sampler2DShadow shadowMap;
#else
uniform sampler2D shadowMap;
#endif
in vec4 vShadowmapCoord;

float unpackDepth(vec4 c) {
    return dot(c, vec4(1.0 / (256.0 * 256.0 * 256.0), 1.0 / (256.0 * 256.0), 1.0 / 256.0, 1.0));
}

// 1 lit, 0 in shadow.
float shadowFactor() {
    vec3 coord = vShadowmapCoord.xyz / vShadowmapCoord.w;
#ifdef SI_FBO_DEPTH_ATTACHMENT
    return texture(shadowMap, coord);
#else
    return coord.z <= unpackDepth(texture(shadowMap, coord.xy)) ? 1.0 : 0.0;
#endif
}
#endif

uniform vec4 specularity;

// Direction to light i and its attenuation (0: the light does not reach the point).
vec3 lightDirection(int i, vec3 wsPos, out float attenuation) {
    vec4 posType = g_lightPosType[i];
    float range = g_lightColorRange[i].w;
    if (posType.w == 0.0) {
        attenuation = 1.0;
#ifdef S_SHADOW
        if (i == 0) attenuation = shadowFactor();
#endif
        return posType.xyz;
    }
    if (posType.w == 1.0) {
        vec3 toLight = posType.xyz - wsPos;
        float dist = length(toLight);
        if (range <= 0.0) {
            attenuation = 1.0;
        } else if (dist >= range) {
            attenuation = 0.0;
        } else {
            attenuation = pow(1.0 - dist / range, 1.5);
        }
        return toLight / dist;
    }
    attenuation = 0.0;
    return vec3(0.0);
}

void computeLightBlinnPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularOut, out vec3 lightColor) {
    specularOut = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    vec3 view = normalize(wsCameraPos - wsPos);
    for (int i = 0; i < SI_LIGHTS; i++) {
        float attenuation;
        vec3 l = lightDirection(i, wsPos, attenuation);
        if (attenuation <= 0.0) continue;
        float d = dot(l, normal);
        if (d > 0.0) diffuse += attenuation * d * g_lightColorRange[i].xyz;
        if (specularity.a > 0.0) {
            vec3 h = normalize(l + view);
            float nDotH = dot(normal, h);
            if (nDotH > 0.0) specularOut += specularity.rgb * pow(nDotH, specularity.a) * attenuation;
        }
    }
    lightColor = max(g_ambientLight.xyz, diffuse);
}

void computeLightPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularOut, out vec3 lightColor) {
    specularOut = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    vec3 view = normalize(wsCameraPos - wsPos);
    for (int i = 0; i < SI_LIGHTS; i++) {
        float attenuation;
        vec3 l = lightDirection(i, wsPos, attenuation);
        if (attenuation <= 0.0) continue;
        float d = dot(l, normal);
        if (d > 0.0) diffuse += attenuation * d * g_lightColorRange[i].xyz;
        if (specularity.a > 0.0) {
            vec3 r = reflect(-l, normal);
            float vDotR = dot(view, r);
            if (vDotR > 0.0) specularOut += specularity.rgb * pow(vDotR, specularity.a) * attenuation;
        }
    }
    lightColor = max(g_ambientLight.xyz, diffuse);
})"},

// ---- unlit
{"unlit_vert.glsl", R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
#ifdef S_VERTEX_COLOR
in vec4 vertex_color;
out vec4 vColor;
#endif
out vec2 vUV;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv.xy;
#ifdef S_VERTEX_COLOR
    vColor = vertex_color;
#endif
}
)"},

{"unlit_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec2 vUV;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 color;
uniform sampler2D tex;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec4 c = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    c = c * vColor;
#endif
    fragColor = toOutput(c);
}
)"},

{"sprite_vert.glsl", R"(#version 330
in vec3 position;
in vec4 uv;
in vec4 vertex_color;
out vec2 vUV;
out vec4 vColor;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv.xy;
    vColor = vertex_color;
}
)"},

{"sprite_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D tex;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vColor * toLinear(texture(tex, vUV)));
}
)"},

// ---- particles
{"particles_vert.glsl", R"(#version 330
in vec3 position;
in float particleSize;
in vec4 uv;
in vec4 vertex_color;
out mat3 vUVMat;
out vec3 vUVRect;
out vec4 vColor;
#pragma include "global_uniforms_incl.glsl"

mat3 translate(vec2 p) { return mat3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, p.x, p.y, 1.0); }
mat3 rotate(float rad) {
    float c = cos(rad);
    float s = sin(rad);
    return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}
mat3 scale(float s) { return mat3(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 1.0); }

void main(void) {
    vec4 eyePos = g_view * g_model * vec4(position, 1.0);
    gl_Position = g_projection * eyePos;
    gl_PointSize = particleSize * g_viewport.y / 600.0;
    if (g_projection[2][3] != 0.0) gl_PointSize = gl_PointSize / -eyePos.z;
    vUVMat = translate(uv.xy) * scale(uv.z) * translate(vec2(0.5, 0.5)) * rotate(uv.w) * translate(vec2(-0.5, -0.5));
    vUVRect = uv.xyz;
    vColor = vertex_color;
}
)"},

{"particles_frag.glsl", R"(#version 330
out vec4 fragColor;
in mat3 vUVMat;
in vec3 vUVRect;
in vec4 vColor;
uniform sampler2D tex;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec2 uv = (vUVMat * vec3(gl_PointCoord, 1.0)).xy;
    if (uv != clamp(uv, vUVRect.xy, vUVRect.xy + vUVRect.zz)) discard;
    fragColor = toOutput(vColor * toLinear(texture(tex, uv)));
}
)"},

// ---- lit
{"standard_pbr_vert.glsl", R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;
out vec3 vNormal;
out vec3 vWsPos;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in vec4 tangent;
out mat3 vTBN;
#endif
#ifdef S_VERTEX_COLOR
in vec4 vertex_color;
out vec4 vColor;
#endif
#ifdef S_SHADOW
uniform mat4 shadowViewProjOffset;
out vec4 vShadowmapCoord;
#endif
#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"

void main(void) {
    vec4 wsPos = g_model * vec4(position, 1.0);
    vWsPos = wsPos.xyz;
    gl_Position = g_projection * g_view * wsPos;
    vUV = uv.xy;
    vNormal = normalize(g_model_it * normal);
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
    vTBN = computeTBN(g_model_it, normal, tangent);
#endif
#ifdef S_VERTEX_COLOR
    vColor = vertex_color;
#endif
#ifdef S_SHADOW
    vShadowmapCoord = shadowViewProjOffset * wsPos;
#endif
}
)"},

{"standard_pbr_frag.glsl", R"(#version 330
#extension GL_EXT_shader_texture_lod: enable
#extension GL_OES_standard_derivatives : enable
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in mat3 vTBN;
#endif
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 color;
uniform vec4 metallicRoughness;
uniform sampler2D tex;
#ifdef S_METALROUGHNESSMAP
uniform sampler2D mrTex;
#endif
#ifdef S_EMISSIVEMAP
uniform sampler2D emissiveTex;
uniform vec4 emissiveFactor;
#endif
#ifdef S_OCCLUSIONMAP
uniform sampler2D occlusionTex;
uniform float occlusionStrength;
#endif
#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "sre_utils_incl.glsl"

const float PI = 3.141592653589793;

vec3 fresnel(float vDotH, vec3 r0, vec3 r90) {
    return r0 + (r90 - r0) * pow(1.0 - clamp(vDotH, 0.0, 1.0), 5.0);
}

float geometric(float nDotL, float nDotV, float a) {
    float a2 = a * a;
    float gl = 2.0 * nDotL / (nDotL + sqrt(a2 + (1.0 - a2) * nDotL * nDotL));
    float gv = 2.0 * nDotV / (nDotV + sqrt(a2 + (1.0 - a2) * nDotV * nDotV));
    return gl * gv;
}

float distribution(float nDotH, float a) {
    float a2 = a * a;
    float f = nDotH * nDotH * (a2 - 1.0) + 1.0;
    return a2 / (PI * f * f);
}

void main(void) {
    float metallic = metallicRoughness.x;
    float roughness = metallicRoughness.y;
#ifdef S_METALROUGHNESSMAP
    vec4 mr = texture(mrTex, vUV);
    roughness = mr.g * roughness;
    metallic = mr.b * metallic;
#endif
    roughness = clamp(roughness, 0.04, 1.0);
    metallic = clamp(metallic, 0.0, 1.0);
    float alpha = roughness * roughness;
#ifdef S_NO_BASECOLORMAP
    vec4 base = color;
#else
    vec4 base = color * toLinear(texture(tex, vUV));
#endif
#ifdef S_VERTEX_COLOR
    base = base * vColor;
#endif
    vec3 f0 = vec3(0.04);
    vec3 diffuseColor = base.rgb * (vec3(1.0) - f0) * (1.0 - metallic);
    vec3 r0 = mix(f0, base.rgb, metallic);
    float r90 = clamp(max(max(r0.r, r0.g), r0.b) * 25.0, 0.0, 1.0);
    vec3 n = getNormal();
    vec3 v = normalize(g_cameraPos.xyz - vWsPos);
    float nDotV = abs(dot(n, v)) + 0.0001;
    vec3 c = base.rgb * g_ambientLight.rgb;
    for (int i = 0; i < SI_LIGHTS; i++) {
        float attenuation;
        vec3 l = lightDirection(i, vWsPos, attenuation);
        if (attenuation <= 0.0) continue;
        vec3 h = normalize(l + v);
        float nDotL = clamp(dot(n, l), 0.0001, 1.0);
        float nDotH = clamp(dot(n, h), 0.0, 1.0);
        vec3 F = fresnel(dot(v, h), r0, vec3(r90));
        float G = geometric(nDotL, nDotV, alpha);
        float D = distribution(nDotH, alpha);
        vec3 diffuse = (1.0 - F) * diffuseColor / PI;
        vec3 specular = F * G * D / (4.0 * nDotL * nDotV);
        c += attenuation * nDotL * g_lightColorRange[i].xyz * (diffuse + specular);
    }
#ifdef S_OCCLUSIONMAP
    float ao = texture(occlusionTex, vUV).r;
    c = mix(c, c * ao, occlusionStrength);
#endif
#ifdef S_EMISSIVEMAP
    c += toLinear(texture(emissiveTex, vUV)).rgb * toLinear(emissiveFactor).rgb;
#endif
    fragColor = toOutput(c, base.a);
}
)"},

{"standard_blinn_phong_vert.glsl", ""},  // filled below: the PBR vertex text

{"standard_blinn_phong_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in mat3 vTBN;
#endif
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 color;
uniform sampler2D tex;
#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec3 specular;
    vec3 light;
    computeLightBlinnPhong(vWsPos, g_cameraPos.xyz, getNormal(), specular, light);
    vec4 base = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    base = base * vColor;
#endif
    fragColor = toOutput(base * vec4(light, 1.0) + vec4(specular, 0.0));
}
)"},

{"standard_phong_vert.glsl", ""},  // filled below: the Blinn-Phong vertex text

{"standard_phong_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec2 vUV;
in vec3 vNormal;
in vec3 vWsPos;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in mat3 vTBN;
#endif
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 color;
uniform sampler2D tex;
#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec3 specular;
    vec3 light;
    computeLightPhong(vWsPos, g_cameraPos.xyz, getNormal(), specular, light);
    vec4 base = color * toLinear(texture(tex, vUV));
#ifdef S_VERTEX_COLOR
    base = base * vColor;
#endif
    fragColor = toOutput(base * vec4(light, 1.0) + vec4(specular, 0.0));
}
)"},

// ---- skyboxes
{"skybox_vert.glsl", R"(#version 330
in vec3 position;
out vec3 vDirection;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    vec4 eyeDirection = g_view * vec4(position, 0.0);
    eyeDirection.w = 1.0;
    // g_model carries an infinite projection
    gl_Position = g_model * eyeDirection;
    vDirection = position;
}
)"},

{"skybox_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec3 vDirection;
uniform vec4 color;
uniform samplerCube tex;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(color * toLinear(texture(tex, vDirection)));
}
)"},

{"skybox_proc_vert.glsl", R"(#version 330
in vec3 position;
out vec3 vDirection;
out vec3 vLightDirection;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    vec4 eyeDirection = g_view * vec4(position, 0.0);
    eyeDirection.w = 1.0;
    gl_Position = g_model * eyeDirection;
    vDirection = position;
    vLightDirection = vec3(1.0, 1.0, 1.0);
    for (int i = SI_LIGHTS - 1; i >= 0; i--) {
        if (g_lightPosType[i].w == 1.0) vLightDirection = g_lightPosType[i].xyz;
    }
}
)"},

{"skybox_proc_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec3 vDirection;
in vec3 vLightDirection;
uniform vec4 skyColor;
uniform vec4 horizonColor;
uniform vec4 groundColor;
uniform float skyPow;
uniform float sunIntensity;
uniform float groundPow;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec3 d = normalize(vDirection);
    vec4 c;
    if (d.y > 0.0) {
        c = mix(horizonColor, skyColor, pow(d.y, skyPow));
        float sun = max(0.0, dot(d, normalize(vLightDirection)));
        c.rgb += vec3(1.0) * sun * sun * sunIntensity;
    } else {
        c = mix(horizonColor, groundColor, pow(-d.y, groundPow));
    }
    fragColor = toOutput(c);
}
)"},

// ---- shadow, blit
{"shadow_vert.glsl", R"(#version 330
in vec3 position;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
}
)"},

{"shadow_frag.glsl", R"(#version 330
out vec4 fragColor;

void main(void) {
#ifdef SI_FBO_DEPTH_ATTACHMENT
    fragColor = vec4(0.0);
#else
    float d = gl_FragCoord.z;
    vec4 packed = fract(d * vec4(16777216.0, 65536.0, 256.0, 1.0));
    packed -= packed.xxyz * vec4(0.0, 1.0 / 256.0, 1.0 / 256.0, 1.0 / 256.0);
    fragColor = packed;
#endif
}
)"},

{"blit_vert.glsl", R"(#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_model * vec4(position, 1.0);
    vUV = uv.xy;
}
)"},

{"blit_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec2 vUV;
uniform sampler2D tex;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(toLinear(texture(tex, vUV)));
}
)"},

// ---- debug views
{"debug_normal_vert.glsl", R"(#version 330
in vec3 position;
in vec3 normal;
out vec3 vNormal;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vNormal = normal;
}
)"},

{"debug_normal_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec3 vNormal;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vec4(vNormal * 0.5 + 0.5, 1.0));
}
)"},

{"debug_tangent_vert.glsl", R"(#version 330
in vec3 position;
in vec4 tangent;
out vec3 vTangent;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vTangent = tangent.xyz * tangent.w;
}
)"},

{"debug_tangent_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec3 vTangent;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vec4(vTangent * 0.5 + 0.5, 1.0));
}
)"},

{"debug_uv_vert.glsl", R"(#version 330
in vec3 position;
in vec4 uv;
out vec4 vUV;
#pragma include "global_uniforms_incl.glsl"

void main(void) {
    gl_Position = g_projection * g_view * g_model * vec4(position, 1.0);
    vUV = uv;
}
)"},

{"debug_uv_frag.glsl", R"(#version 330
out vec4 fragColor;
in vec4 vUV;
#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = toOutput(vUV);
}
)"},
};

namespace {

// The lit shaders share one vertex text.
const bool sharedVertexTexts = [] {
  // Runs during static initialisation, after the table because it is defined later in the same
  // source file. The assignment replaces the empty placeholder with a copy, so a later change to
  // the PBR entry in the map does not reach the other two.
  builtInResources["standard_blinn_phong_vert.glsl"] = builtInResources["standard_pbr_vert.glsl"];
  // Must follow the line above: it copies the entry just filled there. In the other order the
  // Phong vertex text would stay empty.
  builtInResources["standard_phong_vert.glsl"] = builtInResources["standard_blinn_phong_vert.glsl"];
  return true;
}();

// A standard shader built on first request and kept; a failed build is tried again next time.
template <class Settings>
std::shared_ptr<Shader> cached(std::shared_ptr<Shader>& cache, uint64_t& madeWith,
                               const char* vertex, const char* fragment, const char* name,
                               Settings settings) {
  // The lambda holds the parameters by reference, so it is only good for the duration of this
  // call. The cache and madeWith belong to the calling getter and are passed on as a pair.
  return perRenderer(cache, madeWith, [&] {
    // A named builder rather than one long chain, because settings takes it by non-const
    // reference. The with... methods return the same builder, so their results can be dropped.
    auto builder = Shader::create();
    // These are resource names, not GLSL. A misspelt name still compiles as C++ and shows up only
    // when the shader is built, as an empty stage text.
    builder.withSourceResource(vertex, ShaderType::Vertex)
        .withSourceResource(fragment, ShaderType::Fragment)
        .withName(name);
    // Runs after the common part and before build, so a getter states only what differs from the
    // builder's defaults: depth test and write on, back faces culled, no blending, no offset, all
    // colour channels written.
    settings(builder);
    // Gives null when the shader does not build, so users of the getters have to expect null. This
    // overload hands no messages back to the caller.
    return builder.build();
  });
}

// Changes nothing, for getters that are content with the builder's default state.
auto defaults = [](Shader::ShaderBuilder&) {};

}  // namespace

// Colour times texture, without lights. The texel is made linear before the product and the result
// converted for output afterwards. Vertex colours take part only in a variant with S_VERTEX_COLOR.
std::shared_ptr<Shader> Shader::getUnlit() {
  // The statics have to live in the getter and not in cached: several getters pass the same
  // defaults object and so share one instance of that template, where a static would give them all
  // the first shader built.
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "unlit_vert.glsl", "unlit_frag.glsl", "Unlit", defaults);
}

// Uses the same texts and even the same name as getUnlit, so getName does not tell the two apart
// but getBlend does. The separate cache is needed because blending is fixed when the shader is
// built. Depth writing stays on, so surfaces behind a transparent one should be drawn first.
std::shared_ptr<Shader> Shader::getUnlitWithAlpha() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "unlit_vert.glsl", "unlit_frag.glsl", "Unlit",
                [](ShaderBuilder& b) { b.withBlend(BlendType::AlphaBlending); });
}

// Unlike the unlit shader, the sprite texts read vertex_color without an S_ switch, so a mesh for
// this shader must supply it. That colour is the only tint, as there is no colour uniform.
std::shared_ptr<Shader> Shader::getUnlitSprite() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "sprite_vert.glsl", "sprite_frag.glsl", "Unlit Sprite", [](ShaderBuilder& b) {
    // Without a depth test the drawing order alone decides which sprite is on top. OpenGL also
    // writes no depth while the test is off, so sprites leave the depth buffer as it was.
    b.withBlend(BlendType::AlphaBlending).withDepthTest(false);
  });
}

// Adds ambient light and, per light, a diffuse and a specular part. Roughness is held to 0.04 to 1
// and then squared, which keeps the distribution term from collapsing to zero width. At metallic 0
// the head-on reflectance is 0.04 and the grazing one 0.04 * 25 = 1; at metallic 1 the diffuse
// part vanishes and the base colour tints the reflection. Maps, shadow and vertex colour need S_
// constants, and S_TANGENTS has an effect only together with S_NORMALMAP.
std::shared_ptr<Shader> Shader::getStandardPBR() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "standard_pbr_vert.glsl", "standard_pbr_frag.glsl", "Standard", defaults);
}

// Light on the surface is the larger of ambient and summed diffuse per channel, not their sum:
// ambient 0.2 with diffuse 0.1 gives 0.2. The highlight is added after the base colour, so the
// texture does not tint it, and a specularity.a of 0 turns it off. A point light with range 10 at
// distance 7.5 is weakened to 0.25 to the power 1.5, or 0.125, and reaches nothing from 10 on; a
// range of 0 or less means no fall-off.
std::shared_ptr<Shader> Shader::getStandardBlinnPhong() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "standard_blinn_phong_vert.glsl", "standard_blinn_phong_frag.glsl",
                "StandardBlinnPhong", defaults);
}

// Differs from Blinn-Phong only in the highlight, which compares the view with the mirrored light
// direction instead of the normal with the half vector. The same exponent therefore gives a
// smaller spot: 20 degrees off the mirror direction in the plane of reflection, exponent 32 leaves
// about 0.14 here against 0.61 there. The light texts take w 0 in g_lightPosType as directional
// and 1 as point, the reverse of the LightType numbers, so the code filling it must convert.
std::shared_ptr<Shader> Shader::getStandardPhong() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "standard_phong_vert.glsl", "standard_phong_frag.glsl", "StandardPhong",
                defaults);
}

// The position enters the view transform with w 0, which drops the camera's translation and keeps
// the box centred on the viewer. The text expects the projection in g_model and does not read
// g_projection, so drawing it with an ordinary model matrix misplaces it. The tex uniform is a
// cube sampler and needs a cube map.
std::shared_ptr<Shader> Shader::getSkybox() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  // The sky must not leave depth behind, or it could hide geometry drawn after it. The depth test
  // stays on, so geometry already drawn keeps covering the sky.
  return cached(shader, madeWith, "skybox_vert.glsl", "skybox_frag.glsl", "Skybox",
                [](ShaderBuilder& b) { b.withDepthWrite(false); });
}

// Needs no texture: the height of the view direction blends horizon to sky above and horizon to
// ground below. With skyPow 0.5 a height of 0.25 gives 0.5, halfway to the sky colour. The sun
// glow is added above the horizon only. Projection comes through g_model, as for the cube-map
// skybox.
std::shared_ptr<Shader> Shader::getSkyboxProcedural() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "skybox_proc_vert.glsl", "skybox_proc_frag.glsl", "Skybox Procedural",
                [](ShaderBuilder& b) { b.withDepthWrite(false); });
}

// Draws depth as seen through the current view and projection, for the lit texts to compare
// against under S_SHADOW. Only positions are read from the mesh.
std::shared_ptr<Shader> Shader::getShadow() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "shadow_vert.glsl", "shadow_frag.glsl", "Shadow", [](ShaderBuilder& b) {
    // With a depth attachment the depth buffer is the result and colour is masked off. Without one
    // the fragment text spreads the depth over the four colour channels, so all of them must be
    // written. Depth 0.501953125 is stored as 0.5 in alpha and 0.5 in blue, and unpackDepth
    // restores it as 0.5 + 0.5 / 256. This choice has to agree with SI_FBO_DEPTH_ATTACHMENT in the
    // texts.
    bool colour = !graphicsInfo().fboDepthAttachment;
    // The positive offset, 2.5 times the depth slope plus 10 smallest depth steps, moves the
    // stored surface away from the light, so that it does not shadow itself through rounding.
    b.withOffset(2.5f, 10.0f).withColorWrite({colour, colour, colour, colour});
  });
}

// Places the mesh with g_model alone, so that matrix must lead straight to clip space and the
// camera has no influence. The two colour conversions cancel out when source and target are
// handled alike; the values change only when just one of SI_TEX_SAMPLER_SRGB and
// SI_FRAMEBUFFER_SRGB is set.
std::shared_ptr<Shader> Shader::getBlit() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "blit_vert.glsl", "blit_frag.glsl", "Blit", defaults);
}

// Draws points whose size scales with g_viewport.y relative to 600, and with distance under a
// perspective projection: size 10 at 1200 gives 20, and 5 units away 4 pixels. In uv, xy is the
// corner of the image within the texture, z its extent and w a rotation in radians. Corner (0.5,
// 0) with extent 0.5 puts the point's centre at (0.75, 0.25). Rotation can carry a pixel outside
// that rectangle; it is discarded, so neighbouring images in the texture do not show.
std::shared_ptr<Shader> Shader::getStandardParticles() {
  static std::shared_ptr<Shader> shader;
  static uint64_t madeWith = 0;
  return cached(shader, madeWith, "particles_vert.glsl", "particles_frag.glsl", "Standard Particles",
                [](ShaderBuilder& b) {
                  // Sums do not depend on order, so particles need no sorting, provided that none
                  // writes depth and hides another. The depth test stays on, so solid geometry
                  // drawn earlier still covers them.
                  b.withBlend(BlendType::AdditiveBlending).withDepthWrite(false);
                });
}

}  // namespace sre

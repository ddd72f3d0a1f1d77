// The floor a browser frame is measured against: the least a WebGL2 page does per animation frame,
// one full-screen quad, textured, lit by the sun and a point light, and fogged, at the canvas's full
// device pixels. Pages of the game are compared with it in the same browser (bench/web-fps.mjs).
//
// What a test reads: window.floorFrames (frames drawn), window.floorFirstFrameMs (performance.now()
// at the first), window.floorMaxTouches (most fingers down at once); the console gets "first frame",
// "renderer NAME" and a line per input event ("touchstart 2", "mousedown 640 360", "keydown a").
// The point light follows the last finger or click, so input shows in the picture.
"use strict";

const vertexSource = `#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
`;

// The ground is seen from above at a slant: the top of the screen is farther, so it fogs more.
const fragmentSource = `#version 300 es
precision mediump float;
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_texture;
uniform vec2 u_light;
const vec3 sun = normalize(vec3(0.4, 0.8, 0.45));
const vec3 fog_color = vec3(0.62, 0.7, 0.78);
void main() {
    vec3 albedo = texture(u_texture, v_uv * 4.0).rgb;
    vec3 to_lamp = vec3(u_light - v_uv, 0.1);
    float lamp = 0.02 / dot(to_lamp, to_lamp);
    vec3 lit = albedo * (0.25 + 0.6 * sun.y + vec3(1.0, 0.85, 0.6) * lamp);
    float distance = mix(5.0, 120.0, v_uv.y);
    float fog = 1.0 - exp(-distance * 0.012);
    frag_color = vec4(mix(lit, fog_color, fog), 1.0);
}
`;

const canvas = document.getElementById("floor");
const gl = canvas.getContext("webgl2", { antialias: false });
window.floorFrames = 0;
window.floorMaxTouches = 0;

function compile(kind, source) {
    const shader = gl.createShader(kind);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(`floor: ${gl.getShaderInfoLog(shader)}`);
    return shader;
}

// The checker of the native floor, 256x256 with mipmaps, so the quad filters a real texture.
function checker() {
    const texels = new Uint8Array(256 * 256 * 4);
    for (let y = 0; y < 256; ++y)
        for (let x = 0; x < 256; ++x) {
            const v = ((x >> 5) + (y >> 5)) & 1 ? 200 : 60;
            texels.set([v, (v >> 1) + 40, 90, 255], (y * 256 + x) * 4);
        }
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 256, 256, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
    gl.generateMipmap(gl.TEXTURE_2D);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
}

if (!gl) throw new Error("floor: no WebGL2 context");
const program = gl.createProgram();
gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexSource));
gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentSource));
gl.linkProgram(program);
gl.useProgram(program);
gl.uniform1i(gl.getUniformLocation(program, "u_texture"), 0);
const lightAt = gl.getUniformLocation(program, "u_light");
let light = [0.5, 0.3];
checker();
gl.bindVertexArray(gl.createVertexArray());
const info = gl.getExtension("WEBGL_debug_renderer_info");
console.log(`renderer ${info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)}`);

// A point on the page as the quad's coordinates (v_uv runs up the screen).
function moveLight(clientX, clientY) {
    light = [clientX / window.innerWidth, 1 - clientY / window.innerHeight];
}

for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    canvas.addEventListener(type, (e) => {
        e.preventDefault(); // no scrolling, zooming or long-press menu over the canvas
        window.floorMaxTouches = Math.max(window.floorMaxTouches, e.touches.length);
        const t = e.changedTouches[0];
        if (type !== "touchend" && type !== "touchcancel") moveLight(t.clientX, t.clientY);
        console.log(`${type} ${e.touches.length}`);
    }, { passive: false });
canvas.addEventListener("mousedown", (e) => {
    moveLight(e.clientX, e.clientY);
    console.log(`mousedown ${e.clientX} ${e.clientY}`);
});
window.addEventListener("keydown", (e) => console.log(`keydown ${e.key}`));
canvas.addEventListener("contextmenu", (e) => e.preventDefault());

function frame() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(canvas.clientWidth * ratio);
    const height = Math.round(canvas.clientHeight * ratio);
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    gl.viewport(0, 0, width, height);
    gl.uniform2f(lightAt, light[0], light[1]);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    if (++window.floorFrames === 1) {
        window.floorFirstFrameMs = performance.now();
        console.log("first frame");
    }
    requestAnimationFrame(frame);
}
requestAnimationFrame(frame);

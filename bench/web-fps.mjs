// Frames per second of the game's pages against the WebGL2 floor page, side by side in one headless
// Chromium at 1280x720 (WebGL2 on SwiftShader), with each page's first drawn frame and its memory.
//
//   node bench/web-fps.mjs                               # the floor page alone
//   node bench/web-fps.mjs --game build/web              # serves that folder and measures its index.html
//   node bench/web-fps.mjs --game jungle=build/web?scene=junglemode --game http://127.0.0.1:8000/
//   options: --seconds S (5, counted after --warmup S, 1), --rounds N (1; pages interleave, medians
//            are shown), --paced (frames as the display paces them, at most 60 fps)
//
// A page counts its frames in a global (floor: floorFrames, game: offroadFrames) and stores
// performance.now() at its first drawn frame (floorFirstFrameMs, offroadFirstFrameMs): "first frame
// ms" is that, time since the navigation started. Headless Chromium paces animation frames at 60 Hz,
// which would hide every cost under 16.7 ms, so by default it runs with --disable-frame-rate-limit
// and a frame's cost shows; --paced leaves it out.
//
// Memory, read after the counted seconds: "JS heap" is CDP Performance.getMetrics' JSHeapUsedSize
// (the wasm memory is outside it); "tab" is the private memory (Private_Clean + Private_Dirty of
// /proc/PID/smaps_rollup) of the renderer process that drew the page, found by CDP
// SystemInfo.getProcessInfo as the renderer that used the most CPU in the counted seconds; "GPU" is
// the same of the GPU process, where SwiftShader keeps the page's framebuffers and textures.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { launch, viewport } from "../tests/web/browser.mjs";
import { root, startServer } from "../tests/web/server.mjs";

function options(argv) {
    const o = { games: [], seconds: 5, warmup: 1, rounds: 1, paced: false };
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        if (a === "--paced") o.paced = true;
        else if (a === "--game") o.games.push(argv[++i]);
        else if (["--seconds", "--warmup", "--rounds"].includes(a)) o[a.slice(2)] = Number(argv[++i]);
        else throw new Error(`web-fps: unknown argument ${a} (see the head of bench/web-fps.mjs)`);
    }
    if (o.games.some((g) => !g) || !(o.seconds > 0) || !(o.warmup >= 0) || !(o.rounds >= 1))
        throw new Error("web-fps: --game needs a URL or folder; --seconds, --warmup and --rounds need numbers");
    return o;
}

/// A page to measure from "[LABEL=]URL" or "[LABEL=]FOLDER[?QUERY]" (the folder served on a free port).
async function gamePage(arg, servers) {
    const [, label, target] = /^(?:([\w.-]+)=)?(.*)$/.exec(arg);
    let url = target;
    if (!/^https?:/.test(target)) {
        const [dir, query] = target.split("?");
        const server = await startServer(resolve(root, dir));
        servers.push(server);
        url = server.url + (query ? `?${query}` : "");
    }
    return { label: label ?? target, url, frames: "offroadFrames", first: "offroadFirstFrameMs" };
}

function privateMb(pid) {
    try {
        const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
        const kb = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, "m").exec(rollup)?.[1] ?? 0);
        return (kb("Private_Clean") + kb("Private_Dirty")) / 1024;
    } catch {
        return NaN; // another machine's browser, or the process is gone
    }
}

async function processes(browserCdp) {
    return (await browserCdp.send("SystemInfo.getProcessInfo")).processInfo;
}

let drawnBy = "an unknown renderer"; // the floor page logs its WebGL renderer

async function measure(browser, browserCdp, page, o) {
    const context = await browser.newContext({ viewport });
    const tab = await context.newPage();
    tab.on("console", (m) => { if (/^renderer /.test(m.text())) drawnBy = m.text().slice(9); });
    try {
        await tab.goto(page.url);
        await tab.waitForFunction((name) => window[name] >= 1, page.frames, { timeout: 120000 }).catch(() => {
            throw new Error(`web-fps: ${page.label} (${page.url}) drew no frame: window.${page.frames} unset after 120 s`);
        });
        const firstMs = await tab.evaluate((name) => window[name], page.first);
        await tab.waitForTimeout(o.warmup * 1000);
        const before = await processes(browserCdp);
        const counted = await tab.evaluate(async ([name, ms]) => {
            const f0 = window[name], t0 = performance.now();
            await new Promise((r) => setTimeout(r, ms));
            return { frames: window[name] - f0, ms: performance.now() - t0 };
        }, [page.frames, o.seconds * 1000]);
        const after = await processes(browserCdp);
        const cpu = (p) => p.cpuTime - (before.find((q) => q.id === p.id)?.cpuTime ?? 0);
        const renderer = after.filter((p) => p.type === "renderer").sort((a, b) => cpu(b) - cpu(a))[0];
        const gpu = after.find((p) => p.type === "GPU");
        const cdp = await context.newCDPSession(tab);
        await cdp.send("Performance.enable");
        const metrics = (await cdp.send("Performance.getMetrics")).metrics;
        const heap = metrics.find((m) => m.name === "JSHeapUsedSize")?.value ?? NaN;
        return {
            fps: (counted.frames * 1000) / counted.ms, firstMs, heapMb: heap / 2 ** 20,
            tabMb: renderer ? privateMb(renderer.id) : NaN, gpuMb: gpu ? privateMb(gpu.id) : NaN,
        };
    } finally {
        await context.close();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

function table(pages, results) {
    const floorFps = median(results.get(pages[0]).map((r) => r.fps));
    const rows = [["page", "fps", "ms/frame", "x floor", "first frame ms", "JS heap MB", "tab MB", "GPU MB"]];
    for (const page of pages) {
        const m = (key) => median(results.get(page).map((r) => r[key]));
        const fps = m("fps");
        rows.push([page.label, fps.toFixed(1), (1000 / fps).toFixed(2), (floorFps / fps).toFixed(2),
            m("firstMs").toFixed(0), m("heapMb").toFixed(1), m("tabMb").toFixed(1), m("gpuMb").toFixed(1)]);
    }
    const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => r[c].length)));
    return rows.map((r) => r.map((cell, c) => (c === 0 ? cell.padEnd(widths[c]) : cell.padStart(widths[c]))).join("  ")).join("\n");
}

async function main() {
    const o = options(process.argv.slice(2));
    const servers = [await startServer(resolve(root, "bench/web-floor"))];
    const browser = await launch(o.paced ? [] : ["--disable-frame-rate-limit"]);
    try {
        const pages = [{ label: "floor", url: servers[0].url, frames: "floorFrames", first: "floorFirstFrameMs" }];
        for (const g of o.games) pages.push(await gamePage(g, servers));
        const browserCdp = await browser.newBrowserCDPSession();
        const results = new Map(pages.map((p) => [p, []]));
        for (let round = 0; round < o.rounds; ++round)
            for (const page of pages) results.get(page).push(await measure(browser, browserCdp, page, o));
        console.log(`Chromium ${browser.version()} headless, ${viewport.width}x${viewport.height}, ` +
            `${o.paced ? "paced by the display" : "frame rate unlimited"}, ${o.seconds} s counted after ${o.warmup} s, ` +
            `${o.rounds} round(s), medians; WebGL2 on ${drawnBy}`);
        console.log(table(pages, results));
    } finally {
        await browser.close();
        for (const s of servers) s.stop();
    }
}

main().catch((e) => {
    console.error(e.message);
    process.exit(1);
});

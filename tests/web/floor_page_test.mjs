// The harness itself, against the WebGL2 floor page: drawing, a tap, one finger held while another
// drags, mouse and keys, a profile that keeps IndexedDB across a reload and a restart, the PNG reader,
// and what a failing step reports. The game's own browser test builds on the same pieces.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { WebTest } from "./harness.mjs";
import { decodePng, singleColour } from "./png.mjs";

describe("floor page", () => {
    let t;
    let first; // the screenshot before any input
    before(async () => {
        t = await WebTest.open({ name: "floor", dir: "bench/web-floor" });
    });
    after(() => t?.close());

    const frames = () => t.page.evaluate(() => window.floorFrames);
    // The page's input lines from `since` on (the driver may log warnings between them).
    const inputLines = (since) => t.lines.slice(since).filter((l) => /^(touch|mouse|key)/.test(l));

    test("draws WebGL2 frames on SwiftShader, one each animation frame", async () => {
        await t.step("first frame", () => t.waitForLog(/^first frame$/));
        const renderer = await t.waitForLog(/^renderer /);
        assert.match(renderer, /SwiftShader/i);
        await t.step("frames keep coming", async () => t.page.waitForFunction((n) => window.floorFrames > n + 5, await frames()));
        first = await t.screenshot("drawn");
        t.expectNotBlank(first);
    });

    test("a tap is one touch down and up, and moves the light", async () => {
        const since = t.mark();
        await t.step("tap", async () => {
            await t.tap(1100, 150);
            await t.waitForLog(/^touchend 0$/, { since });
        });
        assert.deepEqual(inputLines(since), ["touchstart 1", "touchend 0"]);
        await t.page.waitForFunction((n) => window.floorFrames > n, await frames());
        t.expectDiffers(await t.screenshot("tapped"), first);
    });

    test("one finger holds while a second drags, both down at once", async () => {
        const since = t.mark();
        await t.step("hold and drag", async () => {
            await t.holdAndDrag({ hold: { x: 150, y: 600 }, from: { x: 700, y: 400 }, to: { x: 1000, y: 300 }, release: false });
            await t.waitForLog(/^touchmove 2$/, { since });
        });
        assert.equal(await t.page.evaluate(() => window.floorMaxTouches), 2);
        const held = await t.screenshot("held-and-dragged");
        t.expectNotBlank(held);
        t.expectDiffers(held, first);
        await t.fingers.up(1);
        await t.fingers.up(0);
        await t.waitForLog(/^touchend 0$/, { since });
        const lines = inputLines(since);
        assert.deepEqual([lines[0], lines[1]], ["touchstart 1", "touchstart 2"]);
        assert.deepEqual(lines.slice(-2), ["touchend 1", "touchend 0"]);
    });

    test("mouse clicks and key presses reach the page", async () => {
        const since = t.mark();
        await t.click(300, 500);
        await t.press("a");
        await t.step("input", () => t.waitForLog(/^keydown a$/, { since }));
        assert.deepEqual(inputLines(since), ["mousedown 300 500", "keydown a"]);
    });

    test("IndexedDB outlives a reload and a closed browser", async () => {
        const write = () => new Promise((resolve, reject) => {
            const open = indexedDB.open("harness", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("kept");
            open.onsuccess = () => {
                const tx = open.result.transaction("kept", "readwrite");
                tx.objectStore("kept").put("written before", "note");
                tx.oncomplete = () => { open.result.close(); resolve(); };
                tx.onerror = () => reject(tx.error);
            };
        });
        const read = () => new Promise((resolve) => {
            const open = indexedDB.open("harness", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("kept");
            open.onsuccess = () => {
                const get = open.result.transaction("kept").objectStore("kept").get("note");
                get.onsuccess = () => { open.result.close(); resolve(get.result ?? null); };
            };
        });
        await t.step("write", () => t.page.evaluate(write));
        await t.step("reload", () => t.reload());
        assert.equal(await t.page.evaluate(read), "written before");
        await t.step("restart", () => t.restart());
        assert.equal(await t.page.evaluate(read), "written before");
        await t.step("draws again", () => t.page.waitForFunction(() => window.floorFrames > 2));
    });

    test("a failing step names itself and shows the last console lines", async () => {
        await t.press("z");
        await t.waitForLog(/^keydown z$/);
        await assert.rejects(
            t.step("wait for a line that never comes", () => t.waitForLog(/^never$/, { timeoutMs: 200 })),
            (e) => {
                assert.match(e.message, /^step "wait for a line that never comes" failed: no console line matched \/\^never\$\/ within 200 ms/);
                assert.match(e.message, /last console lines:\n(.*\n)*  \| keydown z$/);
                return true;
            });
    });

    test("screenshots decode to the page's own pixels, and one colour counts as blank", async () => {
        const page = await t.context.newPage();
        try {
            // Seeded noise, so every row filter the encoder may pick is taken somewhere.
            const expected = await page.evaluate(() => {
                document.body.style.margin = "0";
                const canvas = document.body.appendChild(document.createElement("canvas"));
                canvas.width = canvas.height = 64;
                const c = canvas.getContext("2d");
                const image = c.createImageData(64, 64);
                let seed = 7;
                for (let i = 0; i < image.data.length; ++i) {
                    seed = (seed * 1103515245 + 12345) >>> 0;
                    image.data[i] = i % 4 === 3 ? 255 : (i >> 8) % 3 === 0 ? seed >>> 24 : (i * 5) & 255;
                }
                c.putImageData(image, 0, 0);
                return Array.from(c.getImageData(0, 0, 64, 64).data);
            });
            const shot = decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 64, height: 64 } }));
            assert.equal(shot.width, 64);
            const rgba = [];
            for (let i = 0; i < shot.pixels.length; i += shot.channels)
                rgba.push(shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2], shot.channels === 4 ? shot.pixels[i + 3] : 255);
            assert.deepEqual(rgba, expected);

            await page.setContent("<body style='margin:0;background:rgb(200,30,10)'></body>");
            const file = `${t.folder}/solid.png`;
            await page.screenshot({ path: file });
            assert.deepEqual(singleColour(decodePng(readFileSync(file)))?.slice(0, 3), [200, 30, 10]);
            assert.throws(() => t.expectNotBlank(file), /solid\.png is blank: every pixel is 200,30,10/);
        } finally {
            await page.close();
        }
    });
});

// The whole road in a real browser, played with fingers on the page as a phone player plays it:
// the consent question (whose tap starts the sound), the ads, the main menu, the shop, the episode, place and level screens,
// jungle level 1 driven with GAS held while the wheel turns, pause and resume, a page sent to the
// background, then a reload and a closed browser that find the progress written before them. Positions are those of the
// 1280x720 layout the screens are made for; every step's screenshot is kept under
// build/web-test/game/.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { WebTest } from "./harness.mjs";
import { crop, decodePng, differingPixels } from "./png.mjs";

const at = {
    consentAccept: { x: 765, y: 461 },
    adClose: { x: 1240, y: 40 },
    store: { x: 840, y: 430 },
    shopNext: { x: 1105, y: 645 },
    firstCardPlay: { x: 390, y: 512 },
    level1: { x: 260, y: 328 },
    gas: { x: 1130, y: 568 },
    wheel: { x: 220, y: 550 },
    pause: { x: 72, y: 70 },
    resume: { x: 790, y: 188 },
};
const countdown = { x: 540, y: 30, width: 200, height: 75 };
const roadView = { x: 380, y: 150, width: 520, height: 250 };
const dataDir = "/home/web_user/.local/share/offroad";

const image = (file) => decodePng(readFileSync(file), file);
const changed = (a, b, rect, tolerance = 8) => differingPixels(crop(image(a), rect), crop(image(b), rect), tolerance);
/// Share of the rectangle's pixels that `is` holds for ([r, g, b] => bool).
function share(file, rect, is) {
    const part = crop(image(file), rect);
    let count = 0;
    for (let i = 0; i < part.pixels.length; i += part.channels)
        if (is(part.pixels.subarray(i, i + 3))) ++count;
    return count / (part.width * part.height);
}
// What shows on screen, told by a region's colours.
const consentShown = (file) => share(file, { x: 300, y: 200, width: 680, height: 320 }, ([r, g, b]) => r > 225 && g > 225 && b > 225) > 0.5;
const hintShown = (file) => share(file, { x: 800, y: 418, width: 390, height: 40 }, (c) => Math.max(...c) < 90) > 0.5;
// A full-screen ad's close button: a dark square with a light cross. Tapping the ad anywhere else
// opens its page in a new tab, which sends the game to the background.
const adCloseShown = (file) =>
    share(file, { x: 1205, y: 5, width: 70, height: 70 }, (c) => Math.max(...c) < 45) > 0.75 &&
    share(file, { x: 1225, y: 25, width: 30, height: 30 }, (c) => Math.min(...c) > 200) > 0.05;
const pausePanelShown = (file) => share(file, { x: 640, y: 150, width: 300, height: 70 }, ([r, g]) => g > 140 && r < 120) > 0.5;

describe("the game in a browser", () => {
    let t;
    before(async () => {
        t = await WebTest.open({ name: "game", dir: "build/web" });
    });
    after(() => t?.close());

    /// Waits until the scene is live, closing each full-screen ad that stands in between by its
    /// button once that shows, as a player closes it.
    async function untilLive(scene, { timeoutMs = 40000, since = t.mark() } = {}) {
        const pattern = new RegExp(`Scene '${scene}' is live`);
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            if (t.lines.slice(since).some((l) => pattern.test(l))) return;
            if (Date.now() > deadline) throw new Error(`scene ${scene} did not come within ${timeoutMs} ms`);
            if (adCloseShown(await t.screenshot(`to-${scene}`))) await t.tap(at.adClose.x, at.adClose.y);
            await t.page.waitForTimeout(500);
        }
    }
    /// Screenshots every half second until `shown` holds for one, closing a full-screen ad that
    /// stands in the way; returns that screenshot.
    async function untilShown(label, shown, { timeoutMs = 20000 } = {}) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const file = await t.screenshot(label);
            if (shown(file)) return file;
            if (Date.now() > deadline) throw new Error(`${label}: not shown within ${timeoutMs} ms (see ${file})`);
            if (adCloseShown(file)) await t.tap(at.adClose.x, at.adClose.y);
            await t.page.waitForTimeout(500);
        }
    }
    /// One tap on a menu button, then the scene it leads to.
    async function go(label, where, scene) {
        await t.step(label, async () => {
            const since = t.mark();
            await t.tap(where.x, where.y);
            await t.waitForLog(new RegExp(`Scene '${scene}' is live`), { since, timeoutMs: 15000 });
            await t.page.waitForTimeout(400);
        });
        t.expectNotBlank(await t.screenshot(label));
    }

    test("loads, asks for consent by a tap and reaches the main menu past the splash's ad", async () => {
        await t.step("first frame", () => t.waitForLog(/^first frame at/, { timeoutMs: 20000 }));
        await t.page.waitForTimeout(1500);
        const asked = await t.screenshot("consent");
        t.expectNotBlank(asked);
        assert.ok(consentShown(asked), "the consent form is up");
        // Browsers start sound only after a gesture: until the first tap the game runs silent.
        const audio = () => t.page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
        assert.equal(await audio(), "suspended");
        await t.step("accept", () => t.tap(at.consentAccept.x, at.consentAccept.y));
        await t.page.waitForTimeout(500);
        assert.equal(await audio(), "running", "the first tap started the sound");
        assert.ok(!consentShown(await t.screenshot("consent-answered")), "the form has gone");
        await t.step("past the splash", () => untilLive("MainMenu", { since: 0 }));
        await t.page.waitForTimeout(500);
        t.expectNotBlank(await t.screenshot("main-menu"));
    });

    test("goes by taps through the shop, the episode, place and level screens into jungle level 1", async () => {
        await go("shop", at.store, "Gun Selection");
        await go("episodes", at.shopNext, "EpisodeSelection");
        await go("episode-1", at.firstCardPlay, "Episode1");
        await go("jungle-levels", at.firstCardPlay, "levelselection");
        await t.step("level 1", async () => {
            const since = t.mark();
            await t.tap(at.level1.x, at.level1.y);
            await untilLive("junglemode", { since });
        });
        t.expectNotBlank(await t.screenshot("level-start"));
    });

    test("drives with GAS held by one finger while another turns the wheel", async () => {
        // The first level ever shows its tutorial 3 s in, the level frozen until GAS is pressed.
        const hint = await t.step("tutorial hint", () => untilShown("tutorial-hint", hintShown));
        await t.step("tap GAS", async () => {
            await t.tap(at.gas.x, at.gas.y);
            await t.page.waitForTimeout(500);
        });
        assert.ok(!hintShown(await t.screenshot("hint-answered")), "a tap on GAS answered the hint");
        await t.step("hold GAS and steer", async () => {
            await t.holdAndDrag({ hold: at.gas, from: at.wheel, to: { x: at.wheel.x + 60, y: at.wheel.y }, release: false });
            await t.page.waitForTimeout(1500);
        });
        const driving = await t.screenshot("driving");
        await t.page.waitForTimeout(1500);
        const later = await t.screenshot("driving-later");
        await t.fingers.releaseAll();
        t.expectNotBlank(driving);
        assert.ok(changed(hint, later, countdown) > 50, "the countdown moved");
        assert.ok(changed(driving, later, roadView) > 2000, "the view moved with the vehicle");
    });

    test("pauses and resumes by taps, a key and a click, and stands still while the page is hidden", async () => {
        await t.step("pause", () => t.tap(at.pause.x, at.pause.y));
        // The pause panel comes after the interstitial the pause may show.
        const paused = await t.step("pause panel", () => untilShown("paused", pausePanelShown));
        await t.page.waitForTimeout(1500);
        const stillPaused = await t.screenshot("still-paused");
        assert.equal(changed(paused, stillPaused, countdown), 0, "the countdown stands while paused");
        await t.step("resume", () => t.tap(at.resume.x, at.resume.y));
        await t.page.waitForTimeout(1000);
        const resumed = await t.screenshot("resumed");
        assert.ok(!pausePanelShown(resumed), "the pause panel has gone");

        // The keyboard and the mouse reach the game too: Escape pauses, a click resumes.
        await t.step("Escape", () => t.press("Escape"));
        await t.step("pause panel by key", () => untilShown("paused-by-key", pausePanelShown));
        await t.step("resume by mouse", () => t.click(at.resume.x, at.resume.y));
        await t.page.waitForTimeout(1000);
        assert.ok(!pausePanelShown(await t.screenshot("resumed-by-mouse")), "the click resumed");

        // As a phone's browser tells a page it went to the background.
        const setHidden = (hidden) =>
            t.page.evaluate((h) => {
                Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
                Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
                document.dispatchEvent(new Event("visibilitychange"));
            }, hidden);
        await setHidden(true);
        const hidden = await t.screenshot("hidden");
        await t.page.waitForTimeout(2500);
        const hiddenLater = await t.screenshot("hidden-later");
        assert.equal(changed(hidden, hiddenLater, countdown), 0, "the countdown stands while the page is hidden");
        await setHidden(false);
    });

    test("finds the progress written before a reload and a closed browser", async () => {
        const files = () =>
            t.page.evaluate((dir) => {
                const read = (name) => {
                    try {
                        return Array.from(Module.FS.readFile(`${dir}/${name}`));
                    } catch {
                        return [];
                    }
                };
                return String.fromCharCode(...read("progress.db"), ...read("progress.db-wal"));
            }, dataDir);
        await t.step("reload", async () => {
            await t.reload();
            await t.waitForLog(/^first frame at/, { since: t.mark() - 1, timeoutMs: 20000 });
        });
        await t.page.waitForTimeout(1500);
        const after = await t.screenshot("reloaded");
        t.expectNotBlank(after);
        assert.ok(!consentShown(after), "the consent answer was kept: no form");
        const store = await files();
        for (const key of ["tut", "CurrentLevel", "vehicle"]) assert.ok(store.includes(key), `the store holds ${key}`);

        await t.step("browser closed and opened again", async () => {
            const since = t.mark();
            await t.restart();
            await t.waitForLog(/^first frame at/, { since, timeoutMs: 20000 });
        });
        await t.page.waitForTimeout(1500);
        assert.ok(!consentShown(await t.screenshot("restarted")), "the consent answer outlived the browser");
        assert.ok((await files()).includes("CurrentLevel"), "so did the store");
    });
});

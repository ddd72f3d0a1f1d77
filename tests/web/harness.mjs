// One browser test's session: a static server on a free port, a headless Chromium with touch at
// 1280x720 whose profile survives a reload and a restart, the page's console kept, and steps that
// fail with their name and the last console lines. Screenshots stay under build/web-test/NAME/.
//
//   const t = await WebTest.open({ name: "floor", dir: "bench/web-floor" });
//   await t.step("tap", async () => { await t.tap(640, 360); await t.waitForLog(/touchend 0/); });
//   t.expectNotBlank(await t.screenshot("after-tap"));
//   await t.close();
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { launchPersistent } from "./browser.mjs";
import { Fingers } from "./fingers.mjs";
import { decodePng, differingPixels, singleColour } from "./png.mjs";
import { root, startServer } from "./server.mjs";

const shownLines = 25;

export class WebTest {
    /// name: the folder under build/web-test/ (emptied first); dir: what to serve, from the
    /// repository's root; path: the page under it.
    static async open({ name, dir, path = "index.html", args = [] }) {
        const t = new WebTest(name, args);
        t.server = await startServer(resolve(root, dir));
        t.url = new URL(path, t.server.url).href;
        try {
            await t.launch();
        } catch (e) {
            await t.close();
            throw e;
        }
        return t;
    }

    constructor(name, args) {
        this.name = name;
        this.args = args;
        this.folder = join(root, "build", "web-test", name);
        this.profile = join(this.folder, "profile");
        this.lines = []; // every console line of every page load, in order
        this.shots = 0;
        rmSync(this.folder, { recursive: true, force: true });
        mkdirSync(this.profile, { recursive: true });
    }

    async launch() {
        this.context = await launchPersistent(this.profile, this.args);
        this.page = this.context.pages()[0] ?? (await this.context.newPage());
        this.page.on("console", (m) => this.lines.push(m.type() === "log" ? m.text() : `[${m.type()}] ${m.text()}`));
        this.page.on("pageerror", (e) => this.lines.push(`[pageerror] ${e.message}`));
        this.fingers = new Fingers(await this.context.newCDPSession(this.page));
        await this.page.goto(this.url);
    }

    /// Runs one step; a failure names it and shows what the page logged last.
    async step(name, body) {
        try {
            return await body();
        } catch (e) {
            const last = this.lines.slice(-shownLines).map((l) => `  | ${l}`).join("\n");
            const error = new Error(`step "${name}" failed: ${e.message}\nlast console lines:\n${last || "  (none)"}`);
            error.cause = e;
            throw error;
        }
    }

    /// The first console line from index `since` on that matches `pattern`.
    async waitForLog(pattern, { timeoutMs = 10000, since = 0 } = {}) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const line = this.lines.slice(since).find((l) => pattern.test(l));
            if (line !== undefined) return line;
            if (Date.now() > deadline) throw new Error(`no console line matched ${pattern} within ${timeoutMs} ms`);
            await new Promise((r) => setTimeout(r, 20));
        }
    }

    /// Index of the next console line, for waitForLog's `since`.
    mark() {
        return this.lines.length;
    }

    async tap(x, y) {
        await this.fingers.down(0, x, y);
        await this.fingers.up(0);
    }

    /// One finger held at `hold` while a second goes down at `from` and drags to `to`; both are
    /// released at the end unless `release` is false (then `fingers` has them: ids 0 and 1).
    async holdAndDrag({ hold, from, to, steps = 10, stepMs = 16, release = true }) {
        await this.fingers.down(0, hold.x, hold.y);
        await this.fingers.down(1, from.x, from.y);
        await this.fingers.drag(1, to, { steps, stepMs });
        if (!release) return;
        await this.fingers.up(1);
        await this.fingers.up(0);
    }

    click(x, y) {
        return this.page.mouse.click(x, y);
    }

    press(key) {
        return this.page.keyboard.press(key);
    }

    /// The page as it is now, kept as build/web-test/NAME/NN-label.png; returns the path.
    async screenshot(label) {
        const file = join(this.folder, `${String(++this.shots).padStart(2, "0")}-${label}.png`);
        await this.page.screenshot({ path: file });
        return file;
    }

    expectNotBlank(file) {
        const colour = singleColour(decodePng(readFileSync(file), file));
        if (colour) throw new Error(`${file} is blank: every pixel is ${colour.join(",")}`);
    }

    /// Fails unless at least minPixels pixels differ (by more than tolerance); returns the count.
    expectDiffers(file, other, { minPixels = 100, tolerance = 0 } = {}) {
        const count = differingPixels(decodePng(readFileSync(file), file), decodePng(readFileSync(other), other), tolerance);
        if (count < minPixels) throw new Error(`${file} differs from ${other} in ${count} pixels, fewer than ${minPixels}`);
        return count;
    }

    async reload() {
        await this.fingers.releaseAll();
        await this.page.reload();
    }

    /// Closes the browser and opens it again on the same profile and page.
    async restart() {
        await this.context.close();
        await this.launch();
    }

    async close() {
        await this.context?.close();
        this.server?.stop();
    }
}

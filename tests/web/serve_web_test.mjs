// scripts/serve-web: the types a browser insists on (streaming wasm compilation refuses anything but
// application/wasm), no caching of a build that may be rebuilt under it, and a plain page (no
// cross-origin isolation headers: the build asks for no threads).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { root, startServer } from "./server.mjs";

test("serves each file of the build with its type and no caching", async () => {
    const dir = mkdtempSync(join(tmpdir(), "serve-web-"));
    const files = {
        "index.html": "text/html; charset=utf-8",
        "offroad.js": "text/javascript; charset=utf-8",
        "offroad.wasm": "application/wasm",
        "offroad.data": "application/octet-stream",
    };
    for (const name of Object.keys(files)) writeFileSync(join(dir, name), `content of ${name}`);
    const server = await startServer(dir);
    try {
        assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
        for (const [name, type] of Object.entries(files)) {
            const answer = await fetch(new URL(name, server.url));
            assert.equal(answer.status, 200, name);
            assert.equal(answer.headers.get("content-type"), type, name);
            assert.equal(answer.headers.get("cache-control"), "no-store", name);
            assert.equal(answer.headers.get("cross-origin-embedder-policy"), null, name);
            assert.equal(await answer.text(), `content of ${name}`);
        }
        assert.equal((await fetch(new URL("missing.wasm", server.url))).status, 404);
    } finally {
        server.stop();
        rmSync(dir, { recursive: true });
    }
});

test("says to build first when the folder has no page", () => {
    const dir = mkdtempSync(join(tmpdir(), "serve-web-"));
    const run = spawnSync("python3", [`${root}scripts/serve-web`, "--dir", dir, "--port", "0"], { encoding: "utf8" });
    rmSync(dir, { recursive: true });
    assert.equal(run.status, 1);
    assert.match(run.stderr, /index\.html does not exist \(run `make web` first\)/);
});

// scripts/serve-web on a free port of 127.0.0.1, as a child of the test: it prints its address first.
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";

export const root = fileURLToPath(new URL("../../", import.meta.url));

/// Serves dir; resolves to { url, stop } once the server listens.
export function startServer(dir, timeoutMs = 10000) {
    const child = spawn("python3", [`${root}scripts/serve-web`, "--dir", dir, "--port", "0", "--quiet"], {
        stdio: ["ignore", "pipe", "pipe"],
    });
    let errors = "";
    child.stderr.on("data", (d) => { errors = (errors + d).slice(-4000); });
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => fail(`no address within ${timeoutMs} ms`), timeoutMs);
        function fail(why) {
            clearTimeout(timer);
            child.kill();
            reject(new Error(`serve-web ${dir}: ${why}\n${errors}`));
        }
        let out = "";
        function onData(d) {
            out += d;
            const found = /^serving .* at (http:\S+)$/m.exec(out);
            if (!found) return;
            clearTimeout(timer);
            child.stdout.off("data", onData);
            child.stdout.resume(); // its later lines are read and dropped, so its pipe never fills
            child.removeAllListeners("exit");
            resolve({ url: found[1], stop: () => child.kill() });
        }
        child.stdout.on("data", onData);
        child.on("exit", (code) => fail(`exited with ${code}`));
    });
}

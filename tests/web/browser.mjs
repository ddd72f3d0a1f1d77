// Debian's chromium, headless, driven by playwright-core: the one place that says how it starts, for
// the browser tests and for bench/web-fps.mjs. Playwright's own defaults cover what headless needs
// (no sandbox when run as root); WebGL2 draws on the SwiftShader that the package carries.
import { chromium } from "playwright-core";

export const chromiumPath = process.env.OFFROAD_CHROMIUM ?? "/usr/bin/chromium";
export const viewport = { width: 1280, height: 720 };

/// A context whose profile (IndexedDB included) lives in userDataDir, so it outlives a reload and a
/// closed browser; touch on, as a phone has it.
export function launchPersistent(userDataDir, args = []) {
    return chromium.launchPersistentContext(userDataDir, {
        executablePath: chromiumPath, headless: true, hasTouch: true, viewport, args,
    });
}

/// A browser with a throwaway profile.
export function launch(args = []) {
    return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}

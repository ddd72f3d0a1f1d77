// Runs inside the game's program before main (linked with --pre-js): the progress store's folder
// on IndexedDB, the frame counter a test or a benchmark reads, and the page's lifecycle.
(function () {
  // The game's own default data folder in a page ($HOME is /home/web_user there).
  var DATA_DIR = "/home/web_user/.local/share/offroad";
  var syncing = false;
  var again = false;

  // Copies the in-memory folder to IndexedDB; a request while one runs is served by one more.
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("offroad: saving progress to the browser failed: " + err);
      if (again) {
        again = false;
        persist();
      }
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency("offroad-store");
    FS.syncfs(true, function (err) {
      if (err) console.warn("offroad: saved progress could not be read from the browser: " + err);
      removeRunDependency("offroad-store");
    });
  });

  // Called after every store commit, consent answer and crash report.
  Module.offroadDataWritten = persist;

  // The game pauses and flushes as the page is hidden (SDL tells it); this makes the copy last.
  if (typeof window !== "undefined") {
    window.addEventListener("pagehide", persist);
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") persist();
    });
  }

  Module.offroadFrameDone = function () {
    var frames = (window.offroadFrames = (window.offroadFrames || 0) + 1);
    if (frames === 1) {
      window.offroadFirstFrameMs = performance.now();
      console.log("first frame at " + Math.round(window.offroadFirstFrameMs) + " ms");
      if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
    }
  };
})();

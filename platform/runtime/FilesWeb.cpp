// The browser build's storage folder lives in IndexedDB (emscripten's IDBFS,
// mounted and read back by the page's start-up script before the game starts).
// Every durable write asks for the folder to be written back; writes that come
// while a write-back runs are gathered into one more after it. The page can
// wait for everything written so far: `Module.velkaroStorage.whenSynced()`
// resolves once it is in IndexedDB, and rejects with the browser's reason.
#include <emscripten/emscripten.h>

namespace runtime {

namespace {
EM_JS(void, velkaroSyncStorage, (), {
    var s = Module.velkaroStorage;
    if (!s) return;  // no IndexedDB mount (a test under node): memory only
    s.pending = true;
    if (s.running) return;
    var run = function() {
        s.pending = false;
        s.running = true;
        FS.syncfs(false, function(err) {
            s.running = false;
            if (err) {
                s.lastError = String(err);
                console.error('the saved game could not be stored: ' + err);
            }
            if (s.pending) {
                run();
                return;
            }
            var waiting = s.waiting;
            s.waiting = [];
            for (var i = 0; i < waiting.length; ++i) {
                if (s.lastError)
                    waiting[i].reject(new Error(s.lastError));
                else
                    waiting[i].resolve();
            }
            s.lastError = null;
        });
    };
    run();
});
}  // namespace

void requestStorageSync() { velkaroSyncStorage(); }

}  // namespace runtime

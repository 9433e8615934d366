// Runs before the game starts: the storage folder of the saves is put on
// IndexedDB and read back from it, so the game starts with what it stored in
// an earlier visit. `Module.velkaroStorage.whenSynced()` answers a promise that
// resolves once every write made so far has reached IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var folder = '/home/web_user/.local/share/velkaro';
  FS.mkdirTree(folder);
  if (typeof indexedDB === 'undefined') return;  // memory only: the saves last as long as the page
  var storage = Module.velkaroStorage = {
    pending: false,
    running: false,
    waiting: [],
    lastError: null,
    whenSynced: function() {
      if (!storage.pending && !storage.running) return Promise.resolve();
      return new Promise(function(resolve, reject) { storage.waiting.push({resolve: resolve, reject: reject}); });
    }
  };
  FS.mount(IDBFS, {}, folder);
  addRunDependency('velkaro-storage');
  FS.syncfs(true, function(err) {
    if (err) console.error('the saved game could not be read: ' + err);
    removeRunDependency('velkaro-storage');
  });
});

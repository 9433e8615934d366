// Runs before the game starts. One page of an origin plays at a time: the
// page takes the browser's lock of the game's saves (the Web Locks API) and
// holds it while it lives; a second tab of the same origin says so on screen
// and waits, and starts once the first one has gone, with what it saved. The
// storage folder of the saves is put on IndexedDB and read back from it, so
// the game starts with what it stored in an earlier visit.
// `Module.velkaroStorage.whenSynced()` answers a promise that resolves once
// every write made so far has reached IndexedDB; `flush()` starts a copy of
// what is not there yet at once, as the page does when it is hidden or left.
// It runs once the code is instantiated: the saves' read writes into the
// game's file system, whose files may live in the code's memory.
// The page's own words in the player's language: Russian in a browser that
// prefers it, English otherwise.
if (typeof velkaroMark === 'function') velkaroMark('loader-run');  // the page's start milestone (bench/web)
var velkaroText = function(english, russian) {
  var languages = typeof navigator !== 'undefined' ? (navigator.languages && navigator.languages.length ?
                                                      navigator.languages : [navigator.language || '']) : [];
  return /^ru\b/i.test(String(languages[0] || '')) ? russian : english;
};
// The lock is asked for, and the saves' database opened, as this script
// runs, while the game's code still downloads, rather than once it is in:
// both answers then wait there, and the saves' read (in preRun) starts at
// once. Opening the database reads nothing of the saves.
var velkaroSaves = (function() {
  var folder = '/home/web_user/.local/share/velkaro';
  var saves = {folder: folder, lock: '', listener: null};
  // `lock`: '' not answered yet, 'held', or 'refused' (another tab has it; 'held' follows once it goes).
  var answer = function(state) {
    saves.lock = state;
    if (saves.listener) saves.listener(state);
  };
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  if (locks) {
    var hold = function() {
      answer('held');
      return new Promise(function() {});  // held until the page goes; the browser lets it go then
    };
    var name = 'velkaro-saves:' + folder;
    locks.request(name, {ifAvailable: true}, function(lock) {
      if (lock) return hold();
      answer('refused');
      locks.request(name, hold);
    });
  }
  if (typeof indexedDB !== 'undefined')
    setTimeout(function() {
      // The runtime's IDBFS is defined further down this script; it keeps the database it opened.
      try {
        if (typeof IDBFS !== 'undefined') IDBFS.getDB(folder, function() {});
      } catch (e) {}
    }, 0);
  return saves;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var folder = velkaroSaves.folder;
  FS.mkdirTree(folder);
  var hasStorage = typeof indexedDB !== 'undefined';  // without it the saves last as long as the page
  if (hasStorage) {
    var storage = Module.velkaroStorage = {
      pending: false,     // writes no copy has started on yet
      running: 0,         // copies under way
      generation: 0,      // the last write asked for
      waiting: [],
      lastError: null,
      whenSynced: function() {
        if (!storage.pending && !storage.running) return Promise.resolve();
        return new Promise(function(resolve, reject) { storage.waiting.push({resolve: resolve, reject: reject}); });
      },
      // A write `generation` asks for its copy: it starts now, or after the one under way.
      request: function(generation) {
        storage.pending = true;
        storage.generation = generation;
        if (!storage.running) storage.copy();
      },
      // Copies everything written so far now, beside a copy under way: the page
      // may not live to see that one end.
      flush: function() {
        if (storage.pending) storage.copy();
      },
      // A copy that has not ended after this long has failed: a browser whose
      // storage is full may leave IndexedDB's writes neither done nor refused.
      copyLimitMs: 10000,
      warned: false,
      hung: false,       // the last copy never ended
      copy: function() {
        storage.pending = false;
        storage.running++;
        var covered = storage.generation;
        var ended = false;
        var end = function(err, hung) {
          if (ended) return;  // a copy given up on that ends late changes nothing
          ended = true;
          clearTimeout(limit);
          storage.running--;
          var reason = err ? String(err && err.message ? err.message : err) : '';
          // The storage never finished a copy: the writes after it do not wait
          // for their copies (each would hang as long) until one succeeds again.
          // A copy it refuses at once holds no one long, and is waited for.
          storage.hung = !!(err && hung);
          if (err) {
            storage.lastError = reason;
            storage.warn();
          }
          var another = storage.pending || storage.running > 0;
          Module.ccall('velkaro_storage_copied', null, ['number', 'string', 'number'], [covered, reason, another ? 1 : 0]);
          if (storage.pending && !storage.running) {
            storage.copy();
            return;
          }
          if (another) return;  // the copy still under way tells those waiting
          var waiting = storage.waiting;
          storage.waiting = [];
          for (var i = 0; i < waiting.length; ++i) {
            if (storage.lastError)
              waiting[i].reject(new Error(storage.lastError));
            else
              waiting[i].resolve();
          }
          storage.lastError = null;
        };
        var limit = setTimeout(function() {
          end(new Error('the copy did not end within ' + storage.copyLimitMs / 1000 + ' s (is the browser\'s storage full?)'), true);
        }, storage.copyLimitMs);
        FS.syncfs(false, end);
      },
      // The player hears once that this browser does not keep the progress;
      // the game goes on, its saves in the page until it is closed.
      warn: function() {
        if (storage.warned) return;
        storage.warned = true;
        var text = velkaroText('This browser does not let the game keep your progress (its storage is full or ' +
                               'refused): you can play on, but what you do here is lost when the page is closed.',
                               'Этот браузер не даёт игре сохранить ваш прогресс (его хранилище заполнено или ' +
                               'недоступно): играть можно, но всё, что вы сделаете, пропадёт, когда страница закроется.');
        if (typeof Module.showWarning === 'function') Module.showWarning(text);
        else console.warn(text);
      }
    };
    FS.mount(IDBFS, {}, folder);
    var flush = function() { storage.flush(); };
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') flush();
    });
  }

  var notice = function(text) {
    if (typeof Module.showNotice === 'function') Module.showNotice(text);
    else if (text) console.warn(text);
  };
  var refused = false;
  var start = function() {
    if (refused) notice('');
    if (!hasStorage) {
      removeRunDependency('velkaro-profile');
      return;
    }
    FS.syncfs(true, function(err) {
      if (err) console.error('the saved game could not be read: ' + err);
      removeRunDependency('velkaro-profile');
    });
  };
  addRunDependency('velkaro-profile');
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  if (!locks) {
    console.warn('this browser has no Web Locks: a second tab of the game is not refused');
    start();
    return;
  }
  var heard = function(state) {
    if (state === 'held') {
      Module.velkaroProfileLocked = true;
      start();
      return;
    }
    refused = true;
    notice(velkaroText('Velkaro is already open in another tab or window of this browser, and two at once would undo ' +
                       'each other\'s progress. Close the other one to play here: this page starts by itself then.',
                       'Velkaro уже открыта в другой вкладке или окне этого браузера, а две сразу отменяли бы ' +
                       'прогресс друг друга. Закройте другую, чтобы играть здесь: эта страница тогда начнёт сама.'));
  };
  velkaroSaves.listener = heard;
  if (velkaroSaves.lock) heard(velkaroSaves.lock);
});


// The game page (the one page naming a content address) keeps the packed
// files it fetches when first needed in the browser's cache storage, through
// its service worker (velkaro-sw.js), so a later visit has them without the
// network. The worker is registered as this script runs, while the game's
// code and package still download, and the game starts once the worker has
// taken the page (on a first visit it has by then), or 3 s after the
// registration at most (a browser without workers, or a worker that fails,
// only loses the keeping). Once the page's package is in, the entries of names
// this build no longer lists (its resource list names every packed file, the
// index of its level files each level's) are dropped.
if (typeof window !== 'undefined' && typeof window.contentAddress === 'function') {
  var velkaroWorker = {taken: false, then: null};
  (function() {
    var workers = typeof navigator !== 'undefined' && navigator.serviceWorker;
    if (!workers || !window.isSecureContext) {
      velkaroWorker.taken = true;
      return;
    }
    var go = function() {
      if (velkaroWorker.taken) return;
      velkaroWorker.taken = true;
      if (typeof velkaroMark === 'function') velkaroMark('worker-taken');
      if (velkaroWorker.then) velkaroWorker.then();
    };
    setTimeout(go, 3000);
    workers.addEventListener('controllerchange', go);
    workers.register('velkaro-sw.js').then(function() {
      if (workers.controller) go();
    }, function(error) {
      console.warn('the fetched files are not kept for the next visit: ' + error);
      go();
    });
  })();
  // The page's second package (web/pack-content.mjs): the packs of the map and
  // of what comes after it, and the fonts of the vector text. The game starts
  // without it, so that its download does not slow the code's: it is fetched
  // once the code is compiled (the page's loader calls `start`; the runtime's
  // start at the latest) and read into the game's file system as soon as both
  // it and the file system are there. (Asked for beside the code instead, it
  // came before main(), but Play came later: its download and its install took
  // the page's thread before main() rather than while the boot screen's first
  // frames ran, and main() came no sooner.) `state` says where it stands for the
  // game, which offers Play once it is 'installed': 'loading', 'installed' or
  // 'failed' (`error` says why, and so does the page, on screen).
  var content = Module.velkaroContent = {state: 'loading', error: '', started: false, bytes: null, fileSystem: false};
  window.packedContentState = function() { return content.state; };
  // A worker downloads it: the page's own thread, busy building the game,
  // would take in the download's parts only between its tasks. The bytes come
  // over whole, handed on rather than copied.
  var download = function(address) {
    return fetch(address, {credentials: 'same-origin'}).then(function(answer) {
      if (!answer.ok) throw new Error('the server answered ' + answer.status + ' ' + answer.statusText);
      return answer.arrayBuffer();
    });
  };
  content.start = function() {
    if (content.started) return;
    content.started = true;
    var address = new URL('velkaro-content.data', window.location.href).href;
    var arrived = function(buffer) {
      if (typeof velkaroMark === 'function') velkaroMark('content-downloaded');
      content.bytes = new Uint8Array(buffer);
      content.install();
    };
    var worker = null;
    try {
      worker = new Worker(URL.createObjectURL(new Blob([
        'var download = ' + download.toString() + ';\n' +
        'onmessage = function(e) { download(e.data).then(function(b) { ' +
        'postMessage({bytes: b, at: performance.timeOrigin + performance.now()}, [b]); }, ' +
        'function(error) { postMessage({error: String(error && error.message || error)}); }); };'
      ], {type: 'text/javascript'})));
    } catch (e) {}  // no workers: the page's thread downloads it
    if (!worker) {
      download(address).then(arrived).catch(function(error) { content.fail(error); });
      return;
    }
    worker.onmessage = function(e) {
      worker.terminate();
      if (e.data.error !== undefined) content.fail(e.data.error);
      else {
        // When the worker had it, on the page's clock: the page's thread may hear of it later.
        if (typeof velkaroMark === 'function' && e.data.at) velkaroMark('content-fetched', e.data.at - performance.timeOrigin);
        arrived(e.data.bytes);
      }
    };
    worker.onerror = function(e) {
      worker.terminate();
      content.fail(e.message || 'its download stopped');
    };
    worker.postMessage(address);
  };
  // A download that failed is tried again when the network comes back (a
  // damaged package is not: the same bytes would come again); the game offers
  // Play again once it is in.
  content.fail = function(error, damaged) {
    var reason = String(error && error.message || error).slice(0, 200);
    content.state = 'failed';
    content.error = reason;
    content.bytes = null;
    console.error('the game\'s files could not be downloaded: ' + reason);
    var again = !damaged && typeof window.addEventListener === 'function';
    if (typeof Module.showNotice === 'function')
      Module.showNotice(velkaroText('The game\'s files could not be downloaded (', 'Файлы игры не загрузились (') + reason +
                        (again ? velkaroText('). They are fetched again once the network is back.',
                                             '). Они загрузятся снова, когда сеть вернётся.')
                               : velkaroText('). Reload the page to try again.',
                                             '). Перезагрузите страницу, чтобы попробовать снова.')));
    if (!again) return;
    var retry = function() {
      window.removeEventListener('online', retry);
      if (content.state !== 'failed') return;
      if (typeof Module.showNotice === 'function') Module.showNotice('');
      content.state = 'loading';
      content.error = '';
      content.started = false;
      content.start();
    };
    window.addEventListener('online', retry);
  };
  // Every name and size is checked before the first file is made: a damaged
  // package makes none, and writes nowhere but under the two folders it may.
  content.install = function() {
    if (!content.fileSystem || !content.bytes || content.state !== 'loading') return;
    var bytes = content.bytes;
    content.bytes = null;
    try {
      var damaged = function(why) { throw new Error('the package is damaged: ' + why); };
      if (bytes.length < 8 || String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'VKC1')
        damaged('not a package of the game');
      var listLength = new DataView(bytes.buffer, bytes.byteOffset + 4, 4).getUint32(0, true);
      if (listLength > bytes.length - 8) damaged('its list runs past its end');
      var list = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + listLength)));
      if (!Array.isArray(list)) damaged('its list is no list');
      var at = 8 + listLength, files = [];
      for (var i = 0; i < list.length; ++i) {
        var path = list[i] && list[i][0], size = list[i] && list[i][1];
        if (typeof path !== 'string' || !/^\/(content|usr\/share\/fonts)\/([A-Za-z0-9_.-]+\/)*[A-Za-z0-9_.-]+$/.test(path) ||
            /(^|\/)\.\.?(\/|$)/.test(path))
          damaged('a file has the name "' + String(path).slice(0, 80) + '"');
        if (typeof size !== 'number' || !Number.isInteger(size) || size < 0 || size > bytes.length - at)
          damaged(path + ' runs past its end');
        files.push([path, at, size]);
        at += size;
      }
      if (at !== bytes.length) damaged('it holds more than its list says');
      for (var j = 0; j < files.length; ++j) {
        var slash = files[j][0].lastIndexOf('/'), folder = files[j][0].slice(0, slash);
        FS.mkdirTree(folder);
        // The file's bytes stay where they arrived (the file system owns the view).
        FS.createDataFile(folder, files[j][0].slice(slash + 1), bytes.subarray(files[j][1], files[j][1] + files[j][2]),
                          true, false, true);
      }
      content.state = 'installed';
      if (typeof velkaroMark === 'function') velkaroMark('content-installed');
    } catch (error) {
      content.fail(error, true);
    }
  };
  // The boot screen's archive comes on its own (the page asks for it as it
  // arrives, and has the browser decode its pictures: index.html): the start
  // waits for it and for those pictures, and it goes into the file system
  // where the game reads it. One that did not come is missing there, which
  // the game says on screen as a damaged install.
  var boot = Module.velkaroBoot;
  if (boot) {
    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function() {
      addRunDependency('velkaro-boot-archive');
      boot.arrived.then(function(archive) {
        if (archive.zip) {
          FS.mkdirTree(boot.folder);
          FS.createDataFile(boot.folder, boot.name, archive.zip, true, false, true);
        } else {
          console.error('the boot screen\'s archive did not come: ' + archive.error);
        }
        removeRunDependency('velkaro-boot-archive');
      });
    });
  }
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    content.fileSystem = true;
    content.start();
    content.install();
  });
  Module['preRun'].push(function() {
    if (velkaroWorker.taken) return;
    addRunDependency('velkaro-content-store');
    velkaroWorker.then = function() { removeRunDependency('velkaro-content-store'); };
  });
  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    if (initialized) initialized();
    if (typeof caches === 'undefined') return;
    var listed = {};
    var name = /[A-Za-z0-9_]+_[0-9a-f]{32}\.[A-Za-z0-9]+/g, found;
    try {
      var list = FS.readFile('/content/packed/resources.xml', {encoding: 'utf8'});
      while ((found = name.exec(list))) listed[found[0]] = true;
    } catch (e) {
      return;  // no list, nothing is known to be old
    }
    try {
      var levels = FS.readFile('/content/packed/levels/fetched.json', {encoding: 'utf8'});
      while ((found = name.exec(levels))) listed[found[0]] = true;
    } catch (e) {}  // a page that packs its levels fetches none
    caches.open('velkaro-content').then(function(store) {
      return store.keys().then(function(requests) {
        // Entries kept under an address with a query come from an older worker,
        // which no longer matches them: they go too.
        return Promise.all(requests.filter(function(request) {
          var kept = new URL(request.url);
          return !listed[kept.pathname.split('/').pop()] || kept.search !== '';
        }).map(function(request) { return store.delete(request); }));
      });
    }).catch(function(error) { console.warn('the old fetched files are kept: ' + error); });
  };
}

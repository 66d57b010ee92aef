// One game at a time on the page's storage, across the browser's tabs: the first tab of the page
// holds a lock for as long as it lives, and a second one sees it taken and plays from a copy of the
// progress in memory (web_folder_lock.cpp tells the engine). The lock is taken before the module
// starts (a run dependency), through the Web Locks API where the browser has it, else through a
// heartbeat the holder keeps writing into the page's storage.
mergeInto(LibraryManager.library, {
  $PicstackTabLock__postset: 'PicstackTabLock.start();',
  $PicstackTabLock: {
    name: 'picstack.user-folder',
    // 'held', 'taken', or 'none' when neither way works (storage off): then nothing is told apart.
    state: 'none',
    holder: '',
    // A tab that comes while the one before it on the same tab is still going away (a reload) finds
    // the lock taken for a moment: it asks again before it believes it.
    tries: 5,
    retryMs: 200,
    // The heartbeat: the holder writes it every beatMs; one older than staleMs is a tab that is gone
    // (a hidden tab's timers may run only once a minute).
    key: 'picstack.tab-lock',
    beatMs: 2000,
    staleMs: 75000,

    start: function() {
      addRunDependency('picstack-tab-lock');
      var settle = function(state, holder) {
        PicstackTabLock.state = state;
        PicstackTabLock.holder = holder || '';
        removeRunDependency('picstack-tab-lock');
      };
      var locks = typeof navigator !== 'undefined' && navigator.locks;
      if (!locks || !locks.request) {
        PicstackTabLock.beat(settle);
        return;
      }
      var attempt = function(left) {
        locks.request(PicstackTabLock.name, {ifAvailable: true}, function(lock) {
          if (!lock) {
            if (left > 1) setTimeout(function() { attempt(left - 1); }, PicstackTabLock.retryMs);
            else settle('taken', 'another tab of this page');
            return undefined;
          }
          settle('held');
          // Held until the tab goes: the browser gives the lock up with the page.
          return new Promise(function() {});
        }).catch(function() { PicstackTabLock.beat(settle); });
      };
      try {
        attempt(PicstackTabLock.tries);
      } catch (e) {
        PicstackTabLock.beat(settle);
      }
    },

    beat: function(settle) {
      var storage;
      try {
        storage = window.localStorage;
        storage.getItem(PicstackTabLock.key);
      } catch (e) {
        settle('none');
        return;
      }
      var me = String(Date.now()) + '-' + Math.random().toString(36).slice(2);
      var read = function() {
        try {
          var beat = JSON.parse(storage.getItem(PicstackTabLock.key) || 'null');
          return beat && typeof beat.id === 'string' && typeof beat.at === 'number' ? beat : null;
        } catch (e) {
          return null;
        }
      };
      var write = function() {
        try {
          storage.setItem(PicstackTabLock.key, JSON.stringify({id: me, at: Date.now()}));
        } catch (e) {
          // A full storage takes no heartbeat: the other tabs then take this one for gone.
        }
      };
      var other = read();
      if (other && other.id !== me && Date.now() - other.at < PicstackTabLock.staleMs) {
        settle('taken', 'another tab of this page (its last heartbeat ' +
               Math.round((Date.now() - other.at) / 1000) + ' s ago)');
        return;
      }
      write();
      setInterval(write, PicstackTabLock.beatMs);
      window.addEventListener('pagehide', function() {
        var beat = read();
        if (beat && beat.id === me) {
          try { storage.removeItem(PicstackTabLock.key); } catch (e) {}
        }
      });
      settle('held');
    },
  },

  // 0: this tab holds the lock; 1: another tab does; 2: the browser gives no way to tell.
  picstack_tab_lock_state__deps: ['$PicstackTabLock'],
  picstack_tab_lock_state: function() {
    var state = PicstackTabLock.state;
    return state === 'held' ? 0 : state === 'taken' ? 1 : 2;
  },

  // Who holds the lock when another tab does, or null.
  picstack_tab_lock_holder__deps: ['$PicstackTabLock', '$picstackCString'],
  picstack_tab_lock_holder: function() {
    return PicstackTabLock.state === 'taken' ? picstackCString(PicstackTabLock.holder) : 0;
  },
});

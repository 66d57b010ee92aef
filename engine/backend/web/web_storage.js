// The page's localStorage, as local_storage.cpp reads and writes it. Every call is guarded: a page
// whose storage is switched off or full throws, and the C++ side turns that into its own messages.
mergeInto(LibraryManager.library, {
  // Null when the page may use its storage; else why not, as a C string the caller frees.
  picstack_storage_problem__deps: ['$picstackCString'],
  picstack_storage_problem: function() {
    try {
      var storage = window.localStorage;
      if (!storage) return picstackCString('the browser gives this page no localStorage');
      storage.getItem('picstack');
      return 0;
    } catch (e) {
      return picstackCString(String(e && e.message || e));
    }
  },

  picstack_storage_get__deps: ['$picstackCString'],
  picstack_storage_get: function(key) {
    try {
      var value = window.localStorage.getItem(UTF8ToString(key));
      return value === null ? 0 : picstackCString(value);
    } catch (e) {
      return 0;
    }
  },

  picstack_storage_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  picstack_storage_remove: function(key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The keys that begin with the prefix, as a JSON array the caller frees.
  picstack_storage_keys__deps: ['$picstackCString'],
  picstack_storage_keys: function(prefix) {
    var start = UTF8ToString(prefix);
    var keys = [];
    try {
      var storage = window.localStorage;
      for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key !== null && key.indexOf(start) === 0) keys.push(key);
      }
    } catch (e) {
    }
    return picstackCString(JSON.stringify(keys));
  },
});

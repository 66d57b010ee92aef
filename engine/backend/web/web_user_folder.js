// Before the game starts: the user folder (/picstack, web_main.cpp's user path) is mounted over the
// browser's IndexedDB and filled from it, so that what the game kept there (the picture of a level
// made from a photo) is found again after a reload. Given to the module with --pre-js.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var folder = '/picstack';
  try {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    console.warn('[warning] the user folder cannot be kept in the browser\'s storage (' + e + ')');
    return;
  }
  addRunDependency('picstack-user-folder');
  FS.syncfs(true, function (error) {
    if (error) console.warn('[warning] the user folder could not be read from the browser\'s storage (' + error + ')');
    removeRunDependency('picstack-user-folder');
  });
});

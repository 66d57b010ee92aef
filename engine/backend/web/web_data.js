// The page's fetcher of data files (page/delivery.js) for web_incoming.cpp: the page fetches what the
// first board does not need after it, into the module's file system, and answers these calls.
mergeInto(LibraryManager.library, {
  // The files still to come, as JSON [[path, bytes, width, height], ...]; a C string the caller frees.
  picstack_data_coming__deps: ['$picstackCString'],
  picstack_data_coming: function() {
    var delivery = window.picstackDelivery;
    return picstackCString(JSON.stringify(delivery ? delivery.coming() : []));
  },

  // A frame waits for the file: it is fetched before the others.
  picstack_data_hurry: function(path) {
    if (window.picstackDelivery) window.picstackDelivery.hurry(UTF8ToString(path));
  },
});

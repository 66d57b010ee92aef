#pragma once
// The page's fetcher of data files (page/delivery.js) joined to the data folder's incoming files:
// the files the page has yet to fetch are expected at once, a frame that waits for one asks the page
// to fetch it first, and the page says when a file has arrived in the module's file system, or that
// it will not come.

namespace engine {

class IncomingFiles;

// Joins `incoming` to the page for the module's life (a page has one game and one data folder).
void connectPageFetcher(IncomingFiles& incoming);

}  // namespace engine

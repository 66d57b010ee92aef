// The bytes a server sends, counted on the wire: a TCP relay in front of it that notes every chunk
// going to the browser with its time. It sees what any server sends (headers included), whoever
// asks for it: the page, its service worker or the browser's own update checks.
import net from 'node:net';

// Relays 127.0.0.1:<port> to `target` ("http://127.0.0.1:8080/") until close(); `url` is the relay's.
export async function relay(target) {
  const {hostname, port} = new URL(target);
  const chunks = [];  // [milliseconds since the epoch, bytes]
  const sockets = new Set();
  const server = net.createServer((client) => {
    const upstream = net.connect(Number(port), hostname);
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
      socket.on('error', () => {
        client.destroy();
        upstream.destroy();
      });
    }
    client.pipe(upstream);
    upstream.on('data', (data) => {
      chunks.push([Date.now(), data.length]);
      client.write(data);
    });
    upstream.on('end', () => client.end());
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Bytes sent from `from` until `to` (milliseconds since the epoch).
    bytes(from = 0, to = Infinity) {
      return chunks.filter(([at]) => at >= from && at <= to).reduce((sum, [, n]) => sum + n, 0);
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// Namespace "image": native images held in the webview's resource table.
const { invoke, Resource } = ns.core;

class Image extends Resource {
  // rgba: 8-bit RGBA pixels, row by row (Uint8Array, ArrayBuffer or list of numbers).
  static async new(rgba, width, height) {
    const rid = await invoke('plugin:image|new', { rgba: transformImage(rgba), width, height });
    return new Image(rid);
  }

  // bytes: an encoded PNG, JPEG, ICO, GIF or BMP.
  static async fromBytes(bytes) {
    const rid = await invoke('plugin:image|from_bytes', { bytes: transformImage(bytes) });
    return new Image(rid);
  }

  static async fromPath(path) {
    const rid = await invoke('plugin:image|from_path', { path });
    return new Image(rid);
  }

  async rgba() {
    const buffer = await invoke('plugin:image|rgba', { rid: this.rid });
    return new Uint8Array(buffer);
  }

  async size() {
    return invoke('plugin:image|size', { rid: this.rid });
  }
}

// An image argument as the native side reads it: the rid of an Image, a path,
// or the bytes of an encoded image as a list of numbers.
function transformImage(image) {
  if (image === null || image === undefined) {
    return null;
  }
  if (typeof image === 'string') {
    return image;
  }
  if (image instanceof Image) {
    return image.rid;
  }
  if (image instanceof ArrayBuffer) {
    return Array.from(new Uint8Array(image));
  }
  if (ArrayBuffer.isView(image)) {
    return Array.from(new Uint8Array(image.buffer, image.byteOffset, image.byteLength));
  }
  return image;
}

return { Image, transformImage };

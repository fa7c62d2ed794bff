// dpi: sizes and positions in logical or physical pixels.
const { SERIALIZE_TO_IPC_FN } = ns.core;

class LogicalSize {
  type = 'Logical';

  constructor(width, height) {
    if (typeof width === 'object' && width !== null) ({ width, height } = width);
    this.width = width;
    this.height = height;
  }

  toLogical() {
    return this;
  }

  toPhysical(scaleFactor) {
    return new PhysicalSize(this.width * scaleFactor, this.height * scaleFactor);
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { width: this.width, height: this.height };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

class PhysicalSize {
  type = 'Physical';

  constructor(width, height) {
    if (typeof width === 'object' && width !== null) ({ width, height } = width);
    this.width = width;
    this.height = height;
  }

  toLogical(scaleFactor) {
    return new LogicalSize(this.width / scaleFactor, this.height / scaleFactor);
  }

  toPhysical() {
    return this;
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { width: this.width, height: this.height };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

// Either kind of size, sent with its kind: {"Logical": {...}} or {"Physical": {...}}.
class Size {
  constructor(size) {
    this.size = size;
  }

  toLogical(scaleFactor) {
    return this.size instanceof LogicalSize ? this.size : this.size.toLogical(scaleFactor);
  }

  toPhysical(scaleFactor) {
    return this.size instanceof PhysicalSize ? this.size : this.size.toPhysical(scaleFactor);
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { [this.size.type]: { width: this.size.width, height: this.size.height } };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

class LogicalPosition {
  type = 'Logical';

  constructor(x, y) {
    if (typeof x === 'object' && x !== null) ({ x, y } = x);
    this.x = x;
    this.y = y;
  }

  toLogical() {
    return this;
  }

  toPhysical(scaleFactor) {
    return new PhysicalPosition(this.x * scaleFactor, this.y * scaleFactor);
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { x: this.x, y: this.y };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

class PhysicalPosition {
  type = 'Physical';

  constructor(x, y) {
    if (typeof x === 'object' && x !== null) ({ x, y } = x);
    this.x = x;
    this.y = y;
  }

  toLogical(scaleFactor) {
    return new LogicalPosition(this.x / scaleFactor, this.y / scaleFactor);
  }

  toPhysical() {
    return this;
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { x: this.x, y: this.y };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

// Either kind of position, sent with its kind.
class Position {
  constructor(position) {
    this.position = position;
  }

  toLogical(scaleFactor) {
    return this.position instanceof LogicalPosition ? this.position : this.position.toLogical(scaleFactor);
  }

  toPhysical(scaleFactor) {
    return this.position instanceof PhysicalPosition ? this.position : this.position.toPhysical(scaleFactor);
  }

  [SERIALIZE_TO_IPC_FN]() {
    return { [this.position.type]: { x: this.position.x, y: this.position.y } };
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

return { LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size };

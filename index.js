'use strict';
// Loads the native module built by `npm run build` (build/release/velk.node).
const path = require('path');
module.exports = require(path.join(__dirname, 'build', 'release', 'velk.node'));

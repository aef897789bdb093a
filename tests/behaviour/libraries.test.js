'use strict';
// Library workloads: each benchmark library that is a dev dependency runs a fixed workload from
// its original bundle, from the minified one and from that one minified again, and the results
// must be equal.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const harness = require('./harness');

const modules = path.join(harness.root, 'node_modules');
const options = process.env.VELK_BEHAVIOUR_OPTIONS
  ? JSON.parse(process.env.VELK_BEHAVIOUR_OPTIONS)
  : undefined;

// Each library: its bundle (relative to node_modules), whether it is an ES module, and a workload
// that takes the loaded library and returns plain data.
const libraries = [
  {
    name: 'lodash',
    bundle: 'lodash/lodash.js',
    workload(_) {
      const users = [
        { user: 'barney', age: 36, active: true, tags: ['a', 'b'] },
        { user: 'fred', age: 40, active: false, tags: ['b'] },
        { user: 'pebbles', age: 1, active: true, tags: [] },
      ];
      return {
        chunk: _.chunk(_.range(10), 3),
        groupBy: _.groupBy(users, 'active'),
        sortBy: _.map(_.sortBy(users, ['age']), 'user'),
        merge: _.merge({ a: [{ b: 2 }, { d: 4 }] }, { a: [{ c: 3 }, { e: 5 }] }),
        cloneDeep: _.isEqual(_.cloneDeep(users), users),
        words: [_.camelCase('Foo Bar-baz'), _.kebabCase('fooBarBaz'), _.startCase('--foo-bar--')],
        template: _.template('hello <%= user %>! <% _.forEach(tags, function(t) { %>[<%- t %>]<% }); %>')(users[0]),
        escape: _.escape('<a href="x">&</a>'),
        flow: _.flow([_.add, _.partial(_.multiply, 3)])(2, 3),
        memo: (() => {
          let calls = 0;
          const f = _.memoize((n) => (calls++, n * 2));
          return [f(2), f(2), f(3), calls];
        })(),
        set: _.set({}, 'a[0].b.c', 4),
        uniqBy: _.uniqBy([2.1, 1.2, 2.3], Math.floor),
        zip: _.zipObjectDeep(['a.b[0].c', 'a.b[1].d'], [1, 2]),
        pad: [_.padStart('7', 3, '0'), _.truncate('hi-diddly-ho there, neighborino', { length: 24 })],
        intersection: _.intersectionBy([2.1, 1.2], [2.3, 3.4], Math.floor),
      };
    },
  },
  {
    name: 'moment',
    bundle: 'moment/moment.js',
    workload(moment) {
      const t = moment.utc('2024-02-29T12:34:56.789Z');
      return {
        format: t.format('dddd, MMMM Do YYYY, h:mm:ss a [w]W Q DDDD'),
        add: t.clone().add(1, 'year').add(13, 'months').subtract(2, 'weeks').toISOString(),
        startOf: ['year', 'month', 'isoWeek', 'day', 'hour'].map((u) => t.clone().startOf(u).toISOString()),
        diff: moment.utc('2025-01-01').diff(t, 'days', true),
        duration: moment.duration(123456789).humanize(),
        durationParts: moment.duration('P1Y2M3DT4H5M6S').asSeconds(),
        from: t.from(moment.utc('2024-03-05T00:00:00Z')),
        parse: moment.utc('12-25-1995', 'MM-DD-YYYY').valueOf(),
        valid: [moment.utc('2024-02-30', 'YYYY-MM-DD', true).isValid(), moment.utc('2024-02-29').isValid()],
        calendar: t.calendar(moment.utc('2024-03-01T00:00:00Z')),
        locale: moment.localeData().ordinal(23),
      };
    },
  },
  {
    name: 'd3',
    bundle: 'd3/dist/d3.js',
    workload(d3) {
      const x = d3.scaleLinear().domain([0, 10]).range([0, 500]).nice();
      const data = d3.range(50).map((i) => Math.sin(i / 3) * 10 + i);
      const bins = d3.bin().thresholds(8)(data);
      const root = d3.hierarchy({ name: 'r', children: [{ name: 'a', value: 3 }, { name: 'b', children: [{ name: 'c', value: 5 }] }] }).sum((d) => d.value || 0);
      d3.treemap().size([100, 60])(root);
      return {
        scale: [x(2.5), x.invert(123), x.ticks(5)],
        format: [d3.format('.3s')(123456), d3.format('$,.2f')(-1234.5), d3.format('+.1%')(0.1234)],
        time: d3.utcFormat('%Y-%m-%d %H:%M %a %j')(new Date(Date.UTC(2020, 1, 29, 13, 7))),
        extent: d3.extent(data),
        mean: [d3.mean(data), d3.median(data), d3.deviation(data), d3.quantile(data.slice().sort(d3.ascending), 0.9)],
        bins: bins.map((b) => [b.x0, b.x1, b.length]),
        interpolate: [d3.interpolate('red', 'blue')(0.3), d3.interpolateNumber(1, 5)(0.25), d3.interpolate({ a: 1 }, { a: 3 })(0.5)],
        csv: d3.csvParse('a,b\n1,"x,y"\n2,z'),
        line: d3.line().curve(d3.curveCatmullRom)([[0, 0], [10, 20], [20, 5], [30, 30]]),
        arc: d3.arc()({ innerRadius: 10, outerRadius: 20, startAngle: 0, endAngle: Math.PI / 2 }),
        treemap: root.descendants().map((d) => [d.data.name, d.x0, d.y0, d.x1, d.y1]),
        color: d3.hsl(d3.rgb(12, 200, 99)).toString(),
        geo: d3.geoPath(d3.geoMercator().scale(100))({ type: 'LineString', coordinates: [[0, 0], [10, 10], [20, 0]] }),
      };
    },
  },
  {
    name: 'three',
    bundle: 'three/build/three.core.js',
    esm: true,
    workload(THREE) {
      const m = new THREE.Matrix4().makeRotationFromEuler(new THREE.Euler(0.3, 0.2, 0.1));
      m.multiply(new THREE.Matrix4().makeTranslation(1, 2, 3)).scale(new THREE.Vector3(2, 2, 2));
      const q = new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), Math.PI / 3);
      const box = new THREE.BoxGeometry(1, 2, 3, 2, 2, 2);
      box.computeBoundingSphere();
      const sphere = new THREE.SphereGeometry(1, 8, 6);
      const color = new THREE.Color('#ff8800');
      const curve = new THREE.CatmullRomCurve3([new THREE.Vector3(0, 0, 0), new THREE.Vector3(1, 2, 0), new THREE.Vector3(3, 1, 1)]);
      const ray = new THREE.Ray(new THREE.Vector3(0, 0, -5), new THREE.Vector3(0, 0, 1));
      return {
        matrix: m.toArray(),
        inverse: m.clone().invert().toArray(),
        quaternion: q.toArray(),
        vector: new THREE.Vector3(1, 2, 3).applyQuaternion(q).toArray(),
        box: [box.attributes.position.count, box.index.count, box.boundingSphere.radius],
        sphere: Array.from(sphere.attributes.normal.array.slice(0, 30)),
        color: [color.getHexString(), color.getHSL({}), color.clone().lerp(new THREE.Color(0x0000ff), 0.5).getStyle()],
        curve: curve.getPoints(5).map((p) => p.toArray()),
        ray: ray.intersectBox(new THREE.Box3(new THREE.Vector3(-1, -1, -1), new THREE.Vector3(1, 1, 1)), new THREE.Vector3()).toArray(),
        math: [THREE.MathUtils.clamp(5, 0, 3), THREE.MathUtils.smoothstep(0.3, 0, 1), THREE.MathUtils.radToDeg(1)],
      };
    },
  },
  {
    name: 'vue',
    bundle: 'vue/dist/vue.global.js',
    global: 'Vue',
    workload(Vue) {
      const log = [];
      const state = Vue.reactive({ a: 1, list: [1, 2, 3], nested: { b: 2 } });
      const sum = Vue.computed(() => state.list.reduce((x, y) => x + y, 0) + state.a);
      const runner = Vue.effect(() => log.push(`${state.a}:${state.nested.b}`));
      state.a = 5;
      state.nested.b = 7;
      state.list.push(10);
      const r = Vue.ref(3);
      const doubled = Vue.computed(() => r.value * 2);
      r.value = 11;
      Vue.stop(runner);
      state.a = 99;
      const render = Vue.compile('<div :class="{ on: ok }"><span v-for="i in items" :key="i">{{ i * 2 }}</span><p v-if="ok">yes</p></div>');
      return {
        log,
        sum: sum.value,
        doubled: doubled.value,
        isReactive: [Vue.isReactive(state), Vue.isRef(r), Vue.toRaw(state).a],
        compiled: String(render),
        normalized: [Vue.normalizeClass(['a', { b: true, c: false }]), Vue.normalizeStyle([{ color: 'red' }, 'font-size: 12px'])],
        display: Vue.toDisplayString({ a: [1, 2] }),
      };
    },
  },
  {
    name: 'react',
    bundle: 'react/umd/react.development.js',
    global: 'React',
    workload(React) {
      const h = React.createElement;
      const Item = React.memo(function Item(props) {
        return h('li', null, props.text);
      });
      const tree = h('ul', { className: 'list' }, ['a', 'b', 'c'].map((t) => h(Item, { key: t, text: t })), null, false, 'tail');
      const clone = React.cloneElement(tree, { id: 'x' });
      const plain = (el) =>
        el === null || typeof el !== 'object'
          ? el
          : { type: typeof el.type === 'string' ? el.type : typeof el.type, key: el.key, props: Object.keys(el.props).sort() };
      return {
        children: React.Children.toArray(tree.props.children).map(plain),
        count: React.Children.count(tree.props.children),
        clone: plain(clone),
        valid: [React.isValidElement(tree), React.isValidElement({})],
        version: typeof React.version,
        context: typeof React.createContext(1).Provider,
      };
    },
  },
  {
    name: 'echarts',
    bundle: 'echarts/dist/echarts.js',
    workload(echarts) {
      const chart = echarts.init(null, null, { renderer: 'svg', ssr: true, width: 400, height: 300 });
      chart.setOption({
        animation: false,
        title: { text: 'Sales' },
        xAxis: { type: 'category', data: ['Mon', 'Tue', 'Wed', 'Thu', 'Fri'] },
        yAxis: { type: 'value' },
        series: [
          { type: 'bar', data: [120, 200, 150, 80, 70] },
          { type: 'line', smooth: true, data: [20, 100, 50, 180, 90] },
        ],
      });
      const svg = chart.renderToSVGString();
      chart.dispose();
      return { svg };
    },
  },
  {
    name: 'typescript',
    bundle: 'typescript/lib/typescript.js',
    workload(ts) {
      const source = [
        'enum Color { Red, Green = 4, Blue }',
        'namespace N { export const x: number = 1; }',
        'abstract class Shape<T> { constructor(private readonly name: T) {} abstract area(): number;',
        '  describe(): string { return `${this.name}: ${this.area().toFixed(2)}`; } }',
        'class Circle extends Shape<string> { constructor(public r = 1) { super("circle"); } area() { return Math.PI * this.r ** 2; } }',
        'async function* gen(n: number) { for (let i = 0; i < n; i++) yield await Promise.resolve(i); }',
        'const { a, ...rest } = { a: 1, b: 2, c: 3 } as const;',
        'export default function f(x?: number): number { return x ?? Color.Blue; }',
      ].join('\n');
      const es5 = ts.transpileModule(source, { compilerOptions: { target: ts.ScriptTarget.ES5, module: ts.ModuleKind.CommonJS, downlevelIteration: true } });
      const es2020 = ts.transpileModule(source, { compilerOptions: { target: ts.ScriptTarget.ES2020, module: ts.ModuleKind.ESNext } });
      const host = ts.createCompilerHost({});
      const files = { 'main.ts': 'const n: number = "x";\nexport const y = n + 1;\n' };
      const getSourceFile = host.getSourceFile;
      host.getSourceFile = (name, version) =>
        files[name] !== undefined ? ts.createSourceFile(name, files[name], version) : getSourceFile(name, version);
      const program = ts.createProgram(['main.ts'], { noLib: true, types: [] }, host);
      const diagnostics = ts.getPreEmitDiagnostics(program).map((d) => ts.flattenDiagnosticMessageText(d.messageText, '\n'));
      return { es5: es5.outputText, es2020: es2020.outputText, diagnostics };
    },
  },
];

let workDir;
function loadBundle(library, which, code) {
  if (!workDir) workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-libraries-'));
  const dir = path.join(workDir, which);
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, `${library.name}${library.esm ? '.mjs' : '.js'}`);
  fs.writeFileSync(file, code);
  if (library.esm) return import(pathToFileURL(file).href);
  if (library.global) {
    // A browser bundle that declares one global: run it as a script and take the global.
    const vm = require('node:vm');
    const context = vm.createContext({ console, setTimeout, clearTimeout, queueMicrotask });
    context.window = context;
    vm.runInContext(code, context, { filename: file });
    return context[library.global];
  }
  return require(file);
}

// Workload results cross realms: compare their JSON texts.
function canonical(value) {
  return JSON.stringify(value, (key, v) => (typeof v === 'number' && !Number.isFinite(v) ? String(v) : v));
}

for (const library of libraries) {
  test(`the ${library.name} workload gives the same result after minify`, async () => {
    const file = path.join(modules, library.bundle);
    assert.ok(fs.existsSync(file), `${library.bundle} is not installed`);
    const source = fs.readFileSync(file, 'utf8');
    const name = path.basename(file).replace(/\.js$/, library.esm ? '.mjs' : '.js');
    const minified = harness.minifyOrThrow(name, source, options);
    assert.ok(minified.length < source.length, 'the minified bundle is not smaller');
    // Minified code is input like any other: a second round must neither fail nor change what the
    // code does.
    const twice = harness.minifyOrThrow(name, minified, options);
    // The compress loop stops at its fixed point: what it leaves, it leaves as it is.
    assert.ok(twice === minified, 'a second round changed the minified bundle');
    const expected = canonical(library.workload(await loadBundle(library, 'original', source)));
    const actual = canonical(library.workload(await loadBundle(library, 'minified', minified)));
    assert.ok(expected.length > 50, `the workload gave too little to compare: ${expected}`);
    assert.strictEqual(actual, expected);
    const again = canonical(library.workload(await loadBundle(library, 'minified-twice', twice)));
    assert.strictEqual(again, expected, 'the bundle minified twice');
  });
}

test.after(() => {
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// The page's side of the browser backend, run before the program's own
// script: the canvas and its WebGL context, fullscreen, the pointer, the
// dialogs, the frame clock, captures offered as downloads, settings from the
// page's address, and the page shown once the program has ended.
'use strict';

Module.noInitialRun = true;
// The program's standard error, a byte at a time, kept by the line for the
// end page; the runtime's own warnings go to the console alone.
Module.stderr = (byte) => Module.ghosttrail.writeError(byte);

Module.ghosttrail = {
    errorLines: [],
    errorBytes: [],

    writeError(byte) {
        if (byte !== 10 && byte !== null) {
            this.errorBytes.push(byte);
            return;
        }
        const line = new TextDecoder().decode(new Uint8Array(this.errorBytes));
        this.errorBytes = [];
        console.warn(line);
        this.errorLines.push(line);
    },

    hasWebGL() {
        try {
            return !!document.createElement('canvas').getContext('webgl');
        } catch (e) {
            return false;
        }
    },

    makeCanvas(width, height, title) {
        document.title = title;
        const canvas = document.createElement('canvas');
        canvas.id = 'canvas';
        canvas.width = width;
        canvas.height = height;
        canvas.tabIndex = 0;
        canvas.addEventListener('contextmenu', (event) => event.preventDefault());
        canvas.addEventListener('mousedown', () => this.lockPointer());
        document.getElementById('screen').replaceChildren(canvas);
        Module.canvas = canvas;
    },

    removeCanvas() {
        document.getElementById('screen').replaceChildren();
        Module.canvas = null;
    },

    // A context of its own for every canvas: the emulation is set up again
    // on it (Browser.createContext reuses a context of the same canvas only).
    createContext() {
        Module.ctx = null;
        const made = Browser.createContext(Module.canvas, true, true,
            {alpha: false, depth: true, stencil: false, antialias: false, majorVersion: 1});
        if (made)
            this.skipAttributesAShaderLacks(made);
        return made && GL.currentContext ? GL.currentContext.handle : 0;
    },

    // The emulation sets the colour attribute of every shader it makes,
    // also of one whose compiler left the attribute out (location -1, as
    // Firefox's does for a lit shader): a GL error the program would read
    // for a call that changes nothing.
    skipAttributesAShaderLacks(gl) {
        const setAttribute = gl.vertexAttrib4fv.bind(gl);
        gl.vertexAttrib4fv = (index, values) => {
            if (index >= 0)
                setAttribute(index, values);
        };
    },

    focusCanvas() {
        if (Module.canvas)
            Module.canvas.focus();
    },

    // A click locks the pointer to the canvas; Escape, or the browser's own
    // way out, lets it go. A browser locks it only for a window with the
    // focus, which the click gives.
    lockPointer() {
        const canvas = Module.canvas;
        if (!canvas || document.pointerLockElement === canvas || !canvas.requestPointerLock)
            return;
        window.focus();
        canvas.focus();
        try {
            const locking = canvas.requestPointerLock();
            if (locking && locking.catch)
                locking.catch((error) => console.info(`Ghosttrail: the pointer stays free: ${error.message}`));
        } catch (error) {
            console.info(`Ghosttrail: the pointer stays free: ${error.message}`);
        }
    },

    // A browser lets a page go fullscreen only soon after the user's input;
    // refused, the canvas waits in the page for the next click or key.
    wantsFullscreen: false,

    setFullscreen(on) {
        this.wantsFullscreen = on;
        if (!on) {
            if (document.fullscreenElement)
                document.exitFullscreen().catch(() => {});
            return;
        }
        if (!Module.canvas || !Module.canvas.requestFullscreen)
            return;
        Module.canvas.requestFullscreen().catch(() => {
            this.say('Click the picture or press a key to go fullscreen.');
            const onInput = () => {
                document.removeEventListener('keydown', onInput, true);
                document.removeEventListener('mousedown', onInput, true);
                if (this.wantsFullscreen && Module.canvas && !document.fullscreenElement)
                    Module.canvas.requestFullscreen().then(() => this.say(''),
                        (error) => console.info(`Ghosttrail: the browser refused fullscreen: ${error.message}`));
            };
            document.addEventListener('keydown', onInput, true);
            document.addEventListener('mousedown', onInput, true);
        });
    },

    // The line under the picture: the hint, and what the page has to say
    // besides (a size it cannot draw, fullscreen waiting for input).
    notes: {},

    say(text, about = 'fullscreen') {
        this.notes[about] = text;
        const running = document.getElementById('running');
        running.textContent = [running.dataset.hint || '', ...Object.values(this.notes)].filter((line) => line)
            .join(' ');
    },

    // Spans of GL work timed by the GPU itself, where the context offers a
    // timer query: a query's answer comes a frame or more later, so a span
    // gives the last one answered, NaN before the first and without one.
    timer: null,

    beginTimedSpan() {
        if (!this.timer || this.timer.gl !== GLctx)
            this.timer = {gl: GLctx, queries: GLctx.getExtension('EXT_disjoint_timer_query'), waiting: [],
                          seconds: NaN};
        const {queries} = this.timer;
        if (!queries)
            return;
        this.timer.open = queries.createQueryEXT();
        queries.beginQueryEXT(queries.TIME_ELAPSED_EXT, this.timer.open);
    },

    endTimedSpan() {
        const timer = this.timer;
        if (!timer || !timer.queries || !timer.open)
            return NaN;
        const queries = timer.queries;
        queries.endQueryEXT(queries.TIME_ELAPSED_EXT);
        timer.waiting.push(timer.open);
        timer.open = null;
        while (timer.waiting.length &&
               queries.getQueryObjectEXT(timer.waiting[0], queries.QUERY_RESULT_AVAILABLE_EXT)) {
            const answered = timer.waiting.shift();
            // A disjoint span (the GPU's clock changed meanwhile) tells nothing.
            if (!timer.gl.getParameter(queries.GPU_DISJOINT_EXT))
                timer.seconds = queries.getQueryObjectEXT(answered, queries.QUERY_RESULT_EXT) / 1e9;
            queries.deleteQueryEXT(answered);
        }
        // Queries never answered (a lost context) are not kept for ever.
        while (timer.waiting.length > 8)
            queries.deleteQueryEXT(timer.waiting.shift());
        return timer.seconds;
    },

    showPointer(shown) {
        if (Module.canvas)
            Module.canvas.style.cursor = shown ? '' : 'none';
    },

    // Frames the program has handed to the browser: what a person, and a
    // test, sees go by.
    framesShown: 0,

    nextFrame() {
        ++this.framesShown;
        return new Promise((resolve) => requestAnimationFrame(resolve));
    },

    dialogsShown: 0,

    // Resolves to the MessageAnswer (Ok 0, Yes 1, No 2, None 3), or -1 when
    // the page has no dialog to show.
    showDialog(text, caption, yesNo, icon) {
        const dialog = document.getElementById('message');
        if (!dialog || !dialog.showModal)
            return Promise.resolve(-1);
        ++this.dialogsShown;
        const icons = ['', '\u26d4', '\u26a0\ufe0f', '\u2139\ufe0f', '\u2753'];
        dialog.querySelector('.caption').textContent = caption;
        dialog.querySelector('.icon').textContent = icons[icon] || '';
        dialog.querySelector('.text').textContent = text;
        const buttons = dialog.querySelector('.buttons');
        const choices = yesNo ? [{label: 'Yes', answer: 1}, {label: 'No', answer: 2}] : [{label: 'OK', answer: 0}];
        return new Promise((resolve) => {
            let answer = yesNo ? 3 : 0;
            buttons.replaceChildren(...choices.map((choice) => {
                const button = document.createElement('button');
                button.textContent = choice.label;
                button.value = choice.label;
                button.addEventListener('click', () => { answer = choice.answer; dialog.close(); });
                return button;
            }));
            dialog.addEventListener('close', () => {
                Module.ghosttrail.focusCanvas();
                resolve(answer);
            }, {once: true});
            dialog.showModal();
            buttons.firstChild.focus();
        });
    },

    // Settings the address may override, and the values each may take: the
    // address can change numbers and choices, never name a file.
    addressSettings: {
        width: /^[0-9]{1,5}$/,
        height: /^[0-9]{1,5}$/,
        colorbit: /^[0-9]{1,2}$/,
        fullscreen: /^(yes|no|maybe|always)$/,
        language: /^[01]$/,
    },

    // The shipped init.txt with the address's settings after its own lines,
    // in the address's order: a later line wins, also of the same key.
    applyAddressSettings() {
        const path = 'data/init.txt';
        if (!FS.analyzePath(path).exists)
            return;
        let added = '';
        new URLSearchParams(location.search).forEach((value, key) => {
            const allowed = this.addressSettings[key];
            if (!allowed)
                return;
            if (allowed.test(value))
                added += `${key} = ${value}\n`;
            else
                console.warn(`Ghosttrail: the address's ${key}=${value} is not a value it takes; ignored.`);
        });
        const text = FS.readFile(path, {encoding: 'utf8'}) + '\n' + added;
        FS.writeFile(path, text + this.sizeWithinTheContext(text));
    },

    // The last value of a numeric setting in the settings' text, as the
    // program reads it (spaces left out, keys in any case), or `otherwise`.
    lastNumber(text, key, otherwise) {
        const lines = text.replace(/[ \t]/g, '').toLowerCase().split('\n')
            .filter((line) => line.startsWith(key + '='));
        const value = lines.length ? parseInt(lines.pop().slice(key.length + 1), 10) : NaN;
        return value > 0 ? value : otherwise;
    },

    // A browser draws a canvas only up to a size of its own, and a larger
    // one gets a smaller drawing buffer than asked. The settings are held
    // to what a context of the asked size gives, so that the picture, the
    // viewport and F's capture all have the size the status says.
    sizeWithinTheContext(text) {
        const width = this.lastNumber(text, 'width', 800);
        const height = this.lastNumber(text, 'height', 600);
        const probe = document.createElement('canvas');
        probe.width = width;
        probe.height = height;
        const gl = probe.getContext('webgl', {alpha: false, depth: true, stencil: false, antialias: false});
        if (!gl)
            return '';
        const largest = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
        const drawn = [Math.min(gl.drawingBufferWidth, largest[0]), Math.min(gl.drawingBufferHeight, largest[1])];
        const losing = gl.getExtension('WEBGL_lose_context');
        if (losing)
            losing.loseContext();
        if (drawn[0] >= width && drawn[1] >= height)
            return '';
        const note = `This browser draws at most ${drawn[0]} x ${drawn[1]} pixels for ${width} x ${height}: ` +
            `the picture and its captures are ${drawn[0]} x ${drawn[1]}.`;
        console.warn(`Ghosttrail: ${note}`);
        this.say(note, 'size');
        return `width = ${drawn[0]}\nheight = ${drawn[1]}\n`;
    },

    offer(name, blob) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },

    // A capture is the picture's rows, top first, three bytes a pixel, at
    // the canvas's size; a PNG of it goes beside the raw file.
    offerAsPng(name, bytes) {
        const canvas = Module.canvas;
        if (!canvas || bytes.length !== canvas.width * canvas.height * 3)
            return;
        const picture = document.createElement('canvas');
        picture.width = canvas.width;
        picture.height = canvas.height;
        const context = picture.getContext('2d');
        const image = context.createImageData(picture.width, picture.height);
        for (let pixel = 0; pixel < bytes.length / 3; ++pixel) {
            image.data.set(bytes.subarray(pixel * 3, pixel * 3 + 3), pixel * 4);
            image.data[pixel * 4 + 3] = 255;
        }
        context.putImageData(image, 0, 0);
        picture.toBlob((blob) => this.offer(name.replace(/\.raw$/, '') + '.png', blob), 'image/png');
    },

    // The program writes a file whole under a temporary name and renames
    // it into place; that file is what the user is offered.
    offerFilesRenamedIntoPlace() {
        const rename = FS.rename;
        FS.rename = (from, to) => {
            rename(from, to);
            const bytes = FS.readFile(to);
            const name = to.split('/').pop();
            this.offer(name, new Blob([bytes], {type: 'application/octet-stream'}));
            if (name.endsWith('.raw'))
                this.offerAsPng(name, bytes);
        };
    },

    showEnd(text) {
        document.getElementById('screen').replaceChildren();
        document.getElementById('running').hidden = true;
        const end = document.getElementById('ended');
        end.querySelector('.why').textContent = text;
        end.hidden = false;
        end.querySelector('button').focus();
        document.title = 'Ghosttrail has ended';
    },

    start() {
        this.say('');
        this.applyAddressSettings();
        this.offerFilesRenamedIntoPlace();
        Module.ccall('main', 'number', [], [], {async: true}).then(
            (code) => {
                this.exitCode = code;
                if (this.errorBytes.length)
                    this.writeError(10);
                this.showEnd(code === 0 ? '' : this.errorLines.join('\n'));
            },
            (error) => this.showEnd(String(error)));
    },
};

Module.onRuntimeInitialized = () => Module.ghosttrail.start();
Module.onAbort = (what) => Module.ghosttrail.showEnd(`Ghosttrail stopped: ${what}`);

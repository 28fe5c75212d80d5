// The page's side of the browser backend, run before the program's own
// script: the canvas and its WebGL context, fullscreen, the pointer, the
// dialogs, the frame clock, captures offered as downloads, settings from the
// page's address, and the page shown once the program has ended.
'use strict';

Module.noInitialRun = true;
Module.printErr = (line) => {
    console.warn(line);
    Module.ghosttrail.errorLines.push(line);
};

Module.ghosttrail = {
    errorLines: [],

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
        return made && GL.currentContext ? GL.currentContext.handle : 0;
    },

    focusCanvas() {
        if (Module.canvas)
            Module.canvas.focus();
    },

    // A browser lets a page go fullscreen only soon after the user's input;
    // a refusal leaves the canvas in the page.
    setFullscreen(on) {
        if (on && Module.canvas && Module.canvas.requestFullscreen)
            Module.canvas.requestFullscreen().catch(() => {});
        else if (!on && document.fullscreenElement)
            document.exitFullscreen().catch(() => {});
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
        fullscreen: /^(yes|no|maybe)$/,
        language: /^[01]$/,
    },

    // The shipped init.txt with the address's settings after its own lines;
    // a later line wins.
    applyAddressSettings() {
        const path = 'data/init.txt';
        const parameters = new URLSearchParams(location.search);
        let added = '';
        for (const key of Object.keys(this.addressSettings)) {
            const allowed = this.addressSettings[key];
            const value = parameters.get(key);
            if (value === null)
                continue;
            if (allowed.test(value))
                added += `${key} = ${value}\n`;
            else
                console.warn(`Ghosttrail: the address's ${key}=${value} is not a value it takes; ignored.`);
        }
        if (added === '' || !FS.analyzePath(path).exists)
            return;
        FS.writeFile(path, FS.readFile(path, {encoding: 'utf8'}) + '\n' + added);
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
        const running = document.getElementById('running');
        running.textContent = running.dataset.hint || '';
        this.applyAddressSettings();
        this.offerFilesRenamedIntoPlace();
        Module.ccall('main', 'number', [], [], {async: true}).then(
            (code) => {
                this.exitCode = code;
                this.showEnd(code === 0 ? '' : this.errorLines.join('\n'));
            },
            (error) => this.showEnd(String(error)));
    },
};

Module.onRuntimeInitialized = () => Module.ghosttrail.start();
Module.onAbort = (what) => Module.ghosttrail.showEnd(`Ghosttrail stopped: ${what}`);

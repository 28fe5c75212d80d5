// Debian's Firefox ESR for browser.py, over WebDriver BiDi through
// puppeteer-core (which downloads no browser): one JSON request a line on
// standard input, one JSON answer a line on standard output.
//
//   node firefox_bridge.mjs PROFILE DOWNLOADS
//
// Requests: {"do": NAME, ...}; every answer is {"value": ...} or
// {"error": TEXT}. The browser ends with standard input.
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const [profile, downloads] = process.argv.slice(2);
const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.GHOSTTRAIL_FIREFOX || '/usr/bin/firefox-esr',
    headless: false,
    userDataDir: profile,
    args: ['--width=1000', '--height=800'],
    extraPrefsFirefox: {
        // Offered files go to the test's folder without asking.
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
        'browser.download.alwaysOpenPanel': false,
        'full-screen-api.enabled': true,
        'full-screen-api.warning.timeout': 0,
        'full-screen-api.transition-duration.enter': '0 0',
        'full-screen-api.transition-duration.leave': '0 0',
    },
});
let page = (await browser.pages())[0] || await browser.newPage();
let logged = [];
const watch = (shown) => {
    shown.on('console', (message) => logged.push([message.type(), message.text()]));
    shown.on('pageerror', (error) => logged.push(['error', String(error)]));
};
watch(page);

const requests = {
    async goto({address, beforeStart}) {
        if (beforeStart)
            await page.evaluateOnNewDocument(beforeStart);
        await page.goto(address, {waitUntil: 'load'});
    },
    // The body of a function of `args`, as Selenium's execute_script takes.
    async script({text, args}) {
        const run = new Function('args', `return (function () { ${text} }).apply(null, args);`);
        const value = await page.evaluate(run, args || []);
        return value === undefined ? null : value;
    },
    async keyDown({keys}) {
        for (const key of keys)
            await page.keyboard.down(key);
    },
    async keyUp({keys}) {
        for (const key of keys)
            await page.keyboard.up(key);
    },
    async mouseMove({x, y}) { await page.mouse.move(x, y, {steps: 4}); },
    async mouseDown() { await page.mouse.down(); },
    async mouseUp() { await page.mouse.up(); },
    async click({selector}) { await page.click(selector); },
    // Another tab in front for a moment, the keys named let go there, as a
    // person switching tabs.
    async otherTab({keys}) {
        const other = await browser.newPage();
        for (const key of keys)
            await other.keyboard.up(key);
        await new Promise((resolve) => setTimeout(resolve, 500));
        await other.close();
        await page.bringToFront();
    },
    async console() {
        const seen = logged;
        logged = [];
        return seen;
    },
    async version() { return await browser.version(); },
};

for await (const line of readline.createInterface({input: process.stdin})) {
    const request = JSON.parse(line);
    let answer;
    try {
        answer = {value: await requests[request.do](request)};
    } catch (error) {
        answer = {error: String(error && error.message || error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
}
await browser.close();

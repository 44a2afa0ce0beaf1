// A headless Chromium driven over the DevTools protocol through a pipe
// (--remote-debugging-pipe: requests on descriptor 3, answers on 4, each
// message ending in a NUL byte), with no library between.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

class Chromium {
  static async Launch(options = {}) {
    const browser = new Chromium();
    browser.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'merovil-chromium-'));
    browser.downloads = path.join(browser.profile, 'downloads');
    fs.mkdirSync(browser.downloads);
    const args = [
      '--headless',
      '--no-sandbox', // as root
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-default-apps',
      '--disable-extensions',
      '--no-first-run',
      '--no-default-browser-check',
      '--hide-scrollbars',
      '--user-data-dir=' + browser.profile,
      '--remote-debugging-pipe',
      'about:blank',
    ];
    browser.process = spawn(options.executable || process.env.MEROVIL_CHROMIUM || '/usr/bin/chromium', args, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    });
    browser.stderr = '';
    browser.process.stderr.on('data', (chunk) => (browser.stderr += chunk));
    browser.input = browser.process.stdio[3];
    browser.output = browser.process.stdio[4];
    browser.nextId = 1;
    browser.pending = new Map();
    browser.listeners = [];
    let buffer = Buffer.alloc(0);
    browser.output.on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        browser.Dispatch(message);
      }
    });
    browser.closed = new Promise((resolve) => browser.process.on('exit', resolve));
    await browser.Send('Browser.getVersion');
    await browser.Send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: browser.downloads });
    return browser;
  }

  Dispatch(message) {
    if (message.id !== undefined) {
      const request = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) request.reject(new Error(request.method + ': ' + message.error.message));
      else request.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  Send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.input.write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab of its own, with the page's errors collected.
  async NewPage() {
    const { targetId } = await this.Send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.Send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.push((message) => {
      if (message.sessionId === sessionId) page.OnEvent(message);
    });
    await page.Send('Page.enable');
    await page.Send('Runtime.enable');
    return page;
  }

  async Close() {
    try {
      await Promise.race([this.Send('Browser.close'), new Promise((resolve) => setTimeout(resolve, 5000))]);
    } catch (e) {
      // already gone
    }
    if (this.process.exitCode === null) this.process.kill('SIGKILL');
    await this.closed;
    // Its helper processes may still be writing their last files for a moment.
    for (let nTry = 0; nTry < 20; ++nTry) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    }
    process.emitWarning('could not remove ' + this.profile);
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.loadWaiters = [];
  }

  Send(method, params = {}) {
    return this.browser.Send(method, params, this.sessionId);
  }

  OnEvent(message) {
    if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      this.errors.push((details.exception && details.exception.description) || details.text);
    } else if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
      this.errors.push(message.params.args.map((a) => a.value || a.description).join(' '));
    } else if (message.method === 'Page.loadEventFired') {
      for (const resolve of this.loadWaiters.splice(0)) resolve();
    }
  }

  async Navigate(url) {
    const loaded = new Promise((resolve) => this.loadWaiters.push(resolve));
    const result = await this.Send('Page.navigate', { url });
    if (result.errorText) throw new Error('navigate ' + url + ': ' + result.errorText);
    await loaded;
  }

  // The value of a JavaScript expression (awaited when it is a promise).
  async Evaluate(expression) {
    const result = await this.Send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      const details = result.exceptionDetails;
      throw new Error('evaluate ' + expression + ': ' + ((details.exception && details.exception.description) || details.text));
    }
    return result.result.value;
  }

  async WaitFor(expression, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.Evaluate(expression);
      if (value) return value;
      if (Date.now() > until) throw new Error('timed out waiting for ' + expression + '; page errors: ' + this.errors.join(' | '));
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // Sets the files of a file input, as the user choosing them would.
  async SetFiles(selector, files) {
    const { result } = await this.Send('Runtime.evaluate', { expression: 'document.querySelector(' + JSON.stringify(selector) + ')' });
    await this.Send('DOM.enable');
    await this.Send('DOM.setFileInputFiles', { files, objectId: result.objectId });
  }

  async SetViewport(width, height, mobile) {
    await this.Send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: !!mobile });
  }

  async Screenshot(file) {
    const { data } = await this.Send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async Close() {
    await this.browser.Send('Target.closeTarget', { targetId: this.targetId });
  }
}

module.exports = { Chromium };

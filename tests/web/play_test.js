// Plays the browser build in the system's headless Chromium the way a player on a phone does:
// a landscape phone screen with touch, taps through the first screens into the open world,
// then a scripted minute with two thumbs on the joysticks and a third on the fire button, and
// opens the backpack. Fails on a console error, an uncaught page error, a touch that did not
// reach the game, or a frame rate below the floor; prints the figures (start, frame rate,
// download) and keeps screenshots.
//
//   node tests/web/play_test.js URL OUTDIR [--seconds N]
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const url = process.argv[2];
const outDir = process.argv[3];
const secondsArg = process.argv.indexOf('--seconds');
const playSeconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 60;
if (!url || !outDir || !(playSeconds > 0)) {
  console.error('usage: node play_test.js URL OUTDIR [--seconds N]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// A phone held across: 844x390 CSS pixels (a 6.1" phone), touch, no mouse.
const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const MIN_FPS = Number(process.env.PUSTOSH_WEB_MIN_FPS || 20);
const problems = [];
const fail = (what) => { problems.push(what); console.log('FAIL: ' + what); };

let lastPage = null;
async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  lastPage = page;
  const consoleLines = [];
  page.on('console', (m) => {
    consoleLines.push(m.type() + ': ' + m.text());
    if (m.type() === 'error') fail('console error: ' + m.text());
  });
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  let downloaded = 0;
  page.on('response', async (r) => {
    const len = Number((await r.allHeaders())['content-length'] || 0);
    downloaded += len;
  });
  const cdp = await context.newCDPSession(page);

  // Fingers: every touch event lists all fingers still on the glass (the browser works out
  // which went down, moved or lifted), as a phone reports them.
  const fingers = new Map();
  async function touch(type, changed) {
    for (const [id, p] of Object.entries(changed)) {
      if (type === 'touchEnd') fingers.delete(Number(id));
      else fingers.set(Number(id), p);
    }
    const touchPoints = [...fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  const game = (fn, ...args) => page.evaluate(fn, ...args);
  const locate = (p) => game((q) => Module.pustosh.locate(q), p);
  const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });
  async function waitFor(what, check, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const v = await check();
      if (v) return v;
      await page.waitForTimeout(100);
    }
    throw new Error('timed out waiting for ' + what);
  }
  async function tapObject(p) {
    const r = await waitFor(p, () => locate(p), 15000);
    const c = centre(r);
    await touch('touchStart', { 0: c });
    await page.waitForTimeout(80);
    await touch('touchEnd', { 0: c });
    await page.waitForTimeout(150);
  }
  const shot = async (name) => {
    const file = path.join(outDir, name + '.png');
    await page.screenshot({ path: file });
    console.log('screenshot ' + file);
  };

  // --- start ------------------------------------------------------------------
  await page.goto(url, { waitUntil: 'load' });
  await waitFor('the first frame', () => game(() => Module.pustosh && Module.pustosh.frames > 0), 30000);
  const startMs = await game(() => Module.pustosh.firstFrameMs);
  console.log('first frame after ' + (startMs / 1000).toFixed(2) + ' s');
  await page.waitForTimeout(500);
  await shot('1_start');

  // --- the first screens: terms (first visit), the menu, the open world ---------------------
  if ((await game(() => Module.pustosh.scene())) === 'terms') await tapObject('Terms/Window/Accept');
  await waitFor('the menu', async () => (await game(() => Module.pustosh.scene())) === 'Menu', 15000);
  const audio = await game(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  console.log('sound after the first touch: ' + audio);
  if (audio === 'suspended') fail('the sound did not start on the first touch');
  await shot('2_menu');
  // A new player registers, typing on the phone's keyboard into each field.
  if (await locate('CloudSignIn/Choice/RegisterButton')) {
    await tapObject('CloudSignIn/Choice/RegisterButton');
    const fields = [['Name', 'Сталкер'], ['Email', 'stalker' + Date.now() + '@example.com'], ['Password', 'zona-2026-pass']];
    for (const [name, value] of fields) {
      await tapObject('CloudSignIn/Register/' + name);
      await page.keyboard.type(value, { delay: 20 });
      await page.waitForTimeout(100);
    }
    await shot('2_register');
    await tapObject('CloudSignIn/Register/Submit');
  }
  await waitFor('the main menu', () => locate('Canvas/MainWindow/SinglePlayerButton'), 20000);
  // While the profile loads the menu does not take taps yet: a player taps again.
  await waitFor('the single-player window', async () => {
    await tapObject('Canvas/MainWindow/SinglePlayerButton');
    return locate('Canvas/SinglePlayerWindow/SouthButton');
  }, 20000);
  await tapObject('Canvas/SinglePlayerWindow/SouthButton');
  await waitFor('the open world', async () => (await game(() => Module.pustosh.scene())) === 'world', 30000);
  await waitFor('the joysticks', () => locate('PlayerRig/HUD/MoveJoystick'), 15000);
  await page.waitForTimeout(1000);
  await shot('3_world');

  // --- the scripted minute ----------------------------------------------------------
  const move = centre(await locate('PlayerRig/HUD/MoveJoystick'));
  const aim = centre(await locate('PlayerRig/HUD/AimJoystick'));
  const fireRect = await locate('PlayerRig/HUD/WeaponHud/uishot');
  const player = 'PlayerRig/Player';
  const x0 = (await game((p) => Module.pustosh.position(p), player))[0];
  const ammo0 = await game(() => Module.pustosh.text('PlayerRig/HUD/WeaponHud/uibullets'));
  const frames0 = await game(() => Module.pustosh.frames);
  const t0 = Date.now();
  let firedOnce = false, movedRight = false, movedLeft = false, backpack = false;
  const fps = [];

  const end = t0 + playSeconds * 1000;
  let phase = 0;
  while (Date.now() < end) {
    const dir = phase % 2 === 0 ? 1 : -1;  // right, then back left
    const xStart = (await game((p) => Module.pustosh.position(p), player))[0];
    // Thumb 1 on the move joystick, thumb 2 on the aim joystick, both at once.
    await touch('touchStart', { 1: move });
    await touch('touchStart', { 2: aim });
    for (let i = 1; i <= 6; ++i) {
      await touch('touchMove', { 1: { x: move.x + dir * 8 * i, y: move.y } });
      await touch('touchMove', { 2: { x: aim.x + dir * 6 * i, y: aim.y - 3 * i } });
      await page.waitForTimeout(30);
    }
    // A third finger fires in bursts while both thumbs stay down.
    if (fireRect) {
      const f = centre(fireRect);
      for (let b = 0; b < 3; ++b) {
        await touch('touchStart', { 3: f });
        await page.waitForTimeout(400);
        await touch('touchEnd', { 3: f });
        await page.waitForTimeout(200);
      }
    } else {
      await page.waitForTimeout(1800);
    }
    await page.waitForTimeout(1200);
    const xEnd = (await game((p) => Module.pustosh.position(p), player))[0];
    if (dir > 0 && xEnd > xStart + 0.2) movedRight = true;
    if (dir < 0 && xEnd < xStart - 0.2) movedLeft = true;
    await touch('touchEnd', { 1: fingers.get(1) });
    await touch('touchEnd', { 2: fingers.get(2) });
    const ammo = await game(() => Module.pustosh.text('PlayerRig/HUD/WeaponHud/uibullets'));
    if (ammo !== ammo0) firedOnce = true;
    if (phase === 1) await shot('4_fighting');

    // Now and then the backpack: open, look, close.
    if (phase % 4 === 1) {
      await tapObject('PlayerRig/HUD/Chest');
      const open = await waitFor('the backpack window', () => locate('PlayerRig/HUD/InventoryWindow'), 3000).catch(() => null);
      if (open) backpack = true;
      if (!backpack) fail('the backpack did not open from its button');
      if (phase === 1) await shot('5_backpack');
      await tapObject('PlayerRig/HUD/Chest');
      await page.waitForTimeout(300);
    }
    const f = await game(() => Module.pustosh.frames);
    fps.push((f - frames0) / ((Date.now() - t0) / 1000));
    ++phase;
  }
  const frames = (await game(() => Module.pustosh.frames)) - frames0;
  const rate = frames / ((Date.now() - t0) / 1000);
  await shot('6_end');

  // The phone turns and the browser's bars come and go: the game follows the page's size and
  // keeps its controls on the screen.
  for (const [w, h] of [[740, 360], [390, 844], [844, 390]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(600);
    for (const p of ['PlayerRig/HUD/MoveJoystick', 'PlayerRig/HUD/AimJoystick', 'PlayerRig/HUD/WeaponHud/uishot']) {
      const r = await locate(p);
      const inside = r && r.x >= -1 && r.y >= -1 && r.x + r.w <= w + 1 && r.y + r.h <= h + 1;
      if (!inside) fail(p + ' is off the ' + w + 'x' + h + ' screen: ' + JSON.stringify(r));
    }
    if (h > w) await shot('7_portrait');
  }
  const x1 = (await game((p) => Module.pustosh.position(p), player))[0];

  console.log('played ' + playSeconds + ' s: ' + frames + ' frames, ' + rate.toFixed(1) + ' frames/s');
  console.log('player x ' + x0.toFixed(2) + ' -> ' + x1.toFixed(2) + ', ammunition "' + ammo0 + '"');
  console.log('downloaded ' + (downloaded / 1048576).toFixed(2) + ' MiB as served');
  if (!movedRight) fail('the move joystick did not move the player right');
  if (!movedLeft) fail('the move joystick did not move the player left');
  if (fireRect && !firedOnce) fail('the fire button did not fire (the ammunition count never changed)');
  if (!fireRect) fail('no fire button on the screen');
  if (!backpack) fail('the backpack never opened');
  if (rate < MIN_FPS) fail('frame rate ' + rate.toFixed(1) + ' below ' + MIN_FPS);
  fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify({ firstFrameSeconds: startMs / 1000, framesPerSecond: rate, downloadedBytes: downloaded }, null, 1) + '\n');
  await browser.close();
}

main().then(
  () => {
    console.log(problems.length ? problems.length + ' problem(s)' : 'the browser test passed');
    process.exit(problems.length ? 1 : 0);
  },
  async (e) => {
    console.log('FAIL: ' + e.message);
    if (lastPage) await lastPage.screenshot({ path: path.join(outDir, 'failed.png') }).catch(() => {});
    process.exit(1);
  },
);

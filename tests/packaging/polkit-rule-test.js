// The polkit rule in the interface polkitd gives rules (polkit.addRule, polkit.Result, the
// subject's local, active and isInGroup): it grants a remote restart or halt only as far as the
// user at the workstation could, and nothing to anyone else.
"use strict";
const fs = require("fs");
const vm = require("vm");

const rules = [];
const polkit = {
    Result: {YES: "yes", NO: "no", AUTH_ADMIN: "auth_admin", NOT_HANDLED: "not_handled"},
    addRule: (f) => rules.push(f),
    addAdminRule: () => {},
    log: () => {},
};
vm.runInNewContext(fs.readFileSync(process.argv[2], "utf8"), {polkit});

function decide(id, subject) {
    for (const rule of rules) {
        const result = rule({id, lookup: () => undefined}, subject);
        if (result !== undefined && result !== null)
            return result;
    }
    return "not handled";
}

function subject(local, active, groups) {
    return {local, active, user: "ann", isInGroup: (g) => groups.includes(g), isInNetGroup: () => false};
}

const member = subject(true, true, ["corvidel"]);
const cases = [
    ["org.freedesktop.login1.reboot", member, "yes"],
    ["org.freedesktop.login1.halt", member, "yes"],
    // Others logged in, or an inhibitor held: logind's own defaults decide.
    ["org.freedesktop.login1.reboot-multiple-sessions", member, "not handled"],
    ["org.freedesktop.login1.halt-multiple-sessions", member, "not handled"],
    ["org.freedesktop.login1.reboot-ignore-inhibit", member, "not handled"],
    ["org.freedesktop.login1.halt-ignore-inhibit", member, "not handled"],
    ["org.freedesktop.login1.power-off-ignore-inhibit", member, "not handled"],
    // Not a member, not the active session, not at the machine.
    ["org.freedesktop.login1.reboot", subject(true, true, ["users"]), "not handled"],
    ["org.freedesktop.login1.halt", subject(true, false, ["corvidel"]), "not handled"],
    ["org.freedesktop.login1.reboot", subject(false, true, ["corvidel"]), "not handled"],
    // Nothing else.
    ["org.freedesktop.systemd1.manage-units", member, "not handled"],
];
let failed = 0;
for (const [id, s, expected] of cases) {
    const got = decide(id, s);
    if (got !== expected) {
        console.error(`${id} (local ${s.local}, active ${s.active}): ${got}, expected ${expected}`);
        failed++;
    }
}
if (rules.length === 0) {
    console.error("the file adds no rule");
    failed++;
}
process.exit(failed ? 1 : 0);

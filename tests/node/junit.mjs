// The JUnit reader the tests read the program's JUnit reports with, as CI systems read them: the
// npm package junit2json (pinned in package-lock.json), reached from here so that tests anywhere in
// tests/ resolve it through this folder's node_modules.
export { parse as parseJunit } from 'junit2json';

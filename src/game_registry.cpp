// The game library's anchor: game components register themselves next to their classes.

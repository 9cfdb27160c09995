-- Numbered migrations: every schema change after the first release is a file
-- db/migrations/NNNN_what.sql (four digits, the next free number), applied in
-- name order by scripts/db.sh and recorded in ORBEX_MIGRACOES. A database
-- made before this convention gets the record table from the script; this
-- first migration adds when each change was applied.
ALTER TABLE ORBEX_MIGRACOES ADD COLUMN IF NOT EXISTS DAT DATETIME NULL DEFAULT CURRENT_TIMESTAMP;

-- The record of the numbered schema changes a database has had: one row per
-- file of db/migrations (NNNN_what.sql), written once that file has run, so a
-- later "scripts/db.sh migrate" applies only the newer ones. Made with every
-- new database, before the other tables; a database older than this file gets
-- it from "scripts/db.sh migrate". Its later columns come as migrations
-- (0001 adds when each change was applied).
CREATE TABLE IF NOT EXISTS ORBEX_MIGRACOES (
  ARQ VARCHAR(200) NOT NULL PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A run that writes many rows one unit at a time (the billing run, the slip
-- batches) keeps a row here while it runs, its serial raised by each unit
-- with the unit's writes. A unit whose commit went unanswered is told landed
-- by that serial: the rows the unit wrote may be gone by the time it is
-- looked up (another station deleted the newest slip), and no station
-- deletes this row. The run removes its row when it ends; one left by a run
-- that never ended is removed by a later run once it is old.
CREATE TABLE IF NOT EXISTS ORBEX_EXECUCOES (
  ID CHAR(36) NOT NULL,
  SERIE BIGINT UNSIGNED NOT NULL DEFAULT 0,
  DAT DATETIME NOT NULL,
  PRIMARY KEY (ID),
  KEY ORBEX_EXECUCOES_DAT (DAT)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

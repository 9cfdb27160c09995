-- The scratch table of the financial reports gets its key (ID_USR, COD): a
-- run replaces its user's rows in one transaction, and the key lets the
-- server keep two runs of one user apart.
-- Rows of an older database that repeat a pair are scratch rows of runs that
-- interleaved: one of each pair is kept. The table is rebuilt under another
-- name and swapped in, so the file can run again after a failure.
DROP TABLE IF EXISTS TMP_FIN_NEW, TMP_FIN_OLD;
CREATE TABLE TMP_FIN_NEW LIKE TMP_FIN;
ALTER TABLE TMP_FIN_NEW DROP INDEX IF EXISTS IX_TMP_FIN_USR_COD, ADD PRIMARY KEY IF NOT EXISTS (ID_USR, COD);
INSERT IGNORE INTO TMP_FIN_NEW SELECT * FROM TMP_FIN;
RENAME TABLE TMP_FIN TO TMP_FIN_OLD, TMP_FIN_NEW TO TMP_FIN;
DROP TABLE TMP_FIN_OLD;

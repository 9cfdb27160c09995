-- Financial reports.

-- Per-user scratch lines of the bank statement and the cash flow, already formatted for display
-- (dates dd/mm/yyyy, amounts with a decimal comma), read back ordered by COD.
-- A run deletes its user's rows first. No key on purpose: two runs of the same user at the same
-- time interleave their rows instead of failing, and the import adds its rows without overwriting.
-- HIS and HIS_DET receive posting histories and slip messages, which are memos.
CREATE TABLE IF NOT EXISTS TMP_FIN (
  ID_USR     CHAR(3)     NOT NULL DEFAULT '',
  COD        INT         NOT NULL DEFAULT 0,
  ID_LAN_COB VARCHAR(12) NOT NULL DEFAULT '',
  HIS        TEXT        NULL DEFAULT NULL,
  HIS_DET    TEXT        NULL DEFAULT NULL,
  TIP        VARCHAR(10) NOT NULL DEFAULT '',
  DAT_V      VARCHAR(20) NOT NULL DEFAULT '',
  DAT_B      VARCHAR(20) NOT NULL DEFAULT '',
  VLR        VARCHAR(40) NOT NULL DEFAULT '',
  VLR_B      VARCHAR(40) NOT NULL DEFAULT '',
  SLD        VARCHAR(40) NOT NULL DEFAULT '',
  HIS_GRC    VARCHAR(100) NOT NULL DEFAULT '',
  KEY IX_TMP_FIN_USR_COD (ID_USR, COD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

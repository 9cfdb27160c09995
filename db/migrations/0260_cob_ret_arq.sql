-- Bank return files already read, by the SHA-256 of their bytes, so a file
-- handed in twice is recognised before anything of it is posted again.
CREATE TABLE IF NOT EXISTS COB_RET_ARQ (
  HASH    CHAR(64)      NOT NULL DEFAULT '',
  ARQ     VARCHAR(255)  NOT NULL DEFAULT '',
  DAT     DATETIME      NULL DEFAULT NULL,
  ID_USR  VARCHAR(5)    NOT NULL DEFAULT '',
  LIN     INT           NOT NULL DEFAULT 0,
  REG     INT           NOT NULL DEFAULT 0,
  VLR     DECIMAL(15,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (HASH)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

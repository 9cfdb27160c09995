-- Company billing.
-- Company slips and GRCSU guides themselves live in COB_CB / COB_CB_BX (member billing file);
-- this file holds only what company billing owns on its own.

-- Members whose dues a company slip collects. Rewritten as a whole on every save of the slip.
-- ID_ASS is indexed because the member register refuses to delete a member named here.
CREATE TABLE IF NOT EXISTS COB_CB_ASS (
  ID_COB_CB CHAR(6)       NOT NULL,
  ID_ASS    CHAR(5)       NOT NULL,
  VLR       DECIMAL(15,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (ID_COB_CB, ID_ASS),
  KEY IX_COB_CB_ASS_ASS (ID_ASS)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

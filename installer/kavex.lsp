;;; kavex.lsp: the command KAVEX, which starts KAVEX @PROJECT_VERSION@ beside the CAD
;;; application. Load it with APPLOAD, or add it to the startup suite there
;;; to have the command in every drawing. It changes nothing else.
;;;
;;; kavex.exe is looked for in the CAD application's support file search
;;; path (the folder of a portable copy, once added there), then in the
;;; folder the installer noted in the registry.

(vl-load-com)

;; kavex.exe: its full path, or nil when it is nowhere to be found.
(defun kavex-exe (/ found dir)
  (cond
    ((setq found (findfile "kavex.exe")) found)
    ((and (setq dir (vl-registry-read "HKEY_LOCAL_MACHINE\\SOFTWARE\\KAVEX" "InstallDir"))
          (setq found (findfile (strcat dir "\\kavex.exe"))))
     found)
    (T nil)))

;; Starts kavex.exe and returns at once, without waiting for it.
(defun c:KAVEX (/ exe)
  (setq exe (kavex-exe))
  (cond
    ((null exe)
     (princ "\nkavex.exe が見つかりません。KAVEX をインストールするか、kavex.exe のあるフォルダをサポート ファイルの検索パスに追加してください。"))
    ((null (startapp (strcat "\"" exe "\"")))
     (princ (strcat "\nKAVEX を起動できません: " exe))))
  (princ))

(princ "\nKAVEX: コマンド KAVEX で起動します。")
(princ)

// windows of the shell come here
